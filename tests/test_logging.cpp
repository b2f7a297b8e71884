// Diagnostic logging: each layer's category is silent until switched on by a filter rule (as
// QT_LOGGING_RULES does), and then says what happened, e.g. why a device stays in Scan.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppLog.h"
#include "db/DbLog.h"
#include "device/DeviceCore.h"
#include "device/DeviceLog.h"
#include "link/Port.h"
#include "support/FormFixture.h"
#include "support/PanelKit.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

struct Line {
    std::string category, text;
};

std::mutex linesMutex;
std::vector<Line> lines;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only debug messages from categories whose name begins with "tarvo." are recorded; rfind at
    // position 0 tests just the prefix, and any other message is dropped here rather than passed
    // to the earlier handler, so Count measures the project's debug output alone.
    if (type != QtDebugMsg || !context.category || std::string(context.category).rfind("tarvo.", 0) != 0)
        return;
    // Collect may run on whichever thread logs, so every access to lines, here and in LogCapture,
    // takes linesMutex.
    std::lock_guard lock(linesMutex);
    lines.push_back({context.category, text.toStdString()});
}

// Collects the project's debug lines while it lives, under the given filter rules.
class LogCapture {
public:
    explicit LogCapture(const QString& rules)
    {
        // Lines are cleared before the handler goes in, so each capture starts empty even if an
        // earlier one left lines behind.
        lines.clear();
        QLoggingCategory::setFilterRules(rules);
        previous_ = qInstallMessageHandler(Collect);
    }
    ~LogCapture()
    {
        // qInstallMessageHandler returned the handler that was active before, which is put back
        // here.
        qInstallMessageHandler(previous_);
        // Empty rules drop the ones given in the constructor, so the next capture or test sees
        // each category's default.
        QLoggingCategory::setFilterRules(QString());
    }
    // The lines of `category`, joined by new lines.
    std::string Of(const std::string& category) const
    {
        // Each line gets its own trailing "\n", so the number of new lines in the result equals
        // the number of lines of that category, which ARuleSwitchesOneCategoryOn relies on.
        std::lock_guard lock(linesMutex);
        std::string all;
        for (const Line& l : lines)
            if (l.category == category)
                all += l.text + "\n";
        return all;
    }
    size_t Count() const
    {
        std::lock_guard lock(linesMutex);
        return lines.size();
    }

private:
    QtMessageHandler previous_ = nullptr;
};

// Two-entry table handed to DeviceCore with count 2; entry 0 holds "II", the mnemonic IdentifyAs
// answers.
const ParamDesc Params[] = {
    {0, "II", 0, 0, KindHexWord, 0, 0, 0, "", "Tip uredjaja", nullptr},
    {1, "SW", 0, 1, KindHexWord, 0, 0, 0, "", "Status uredjaja", nullptr},
};

class Device : public DeviceCore {
public:
    Device() : DeviceCore(1, 1, Params, 2) {}
    // Only ">7101" is accepted, so the ">3201" case exercises the rejection line.
    bool IsMyIdentity() const override { return ValueTexts[0] == ">7101"; }
};

// A device at 11 that answers its identification with `code`, polled once.
void IdentifyAs(const std::string& code)
{
    ResetBusAndOperator();
    Device device;
    device.Scan1();
    Bytes request;
    // Every request the scan queued is answered with an "II" data reply carrying `code`, then one
    // poll consumes the replies.
    while (Bus().PopFront(request))
        Bus().File(request, BuildDataReply("II", code));
    device.PollDevice();
    Bus().Clear();
}

void FailToOpenPort()
{
    // A fresh temporary directory holds no ttyUSB9, so opening the port fails and produces the
    // "cannot be opened" line.
    QTemporaryDir dir;
    PortName = dir.filePath("ttyUSB9").toStdString();
    OpenPort();
    PortHandle().Clear();
}

void ConnectDatabase()
{
    TempDatabase db(false);
    TDModule dm;
    dm.Connect(db.Path());
}

struct Case {
    const char* category;
    std::function<void()> action;
    const char* expected;
};

// Each case runs an action that makes its category log a line containing `expected`; both Logging
// tests use the same table, once with no rules and once with each category's rule.
const Case cases[] = {
    {"tarvo.link", FailToOpenPort, "ttyUSB9 cannot be opened"},
    {"tarvo.device", [] { IdentifyAs(">7101"); },
     "11: Scan, identification asked\n11: identification \">7101\" accepted, Scan -> Init"},
    {"tarvo.device", [] { IdentifyAs(">3201"); }, "11: identification \">3201\" is not this type's"},
    {"tarvo.db", ConnectDatabase, "connected to"},
};

}  // namespace

TEST(Logging, EveryCategoryIsOffByDefault)
{
    // Rules from the environment would switch categories on and break the default checks.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set in this environment";
    for (const QLoggingCategory* c : {&lcLink(), &lcDevice(), &lcDb(), &lcApp()}) {
        EXPECT_FALSE(c->isDebugEnabled()) << c->categoryName();
        // Only debug output is off by default; warnings stay enabled.
        EXPECT_TRUE(c->isWarningEnabled()) << c->categoryName();
    }
    LogCapture log{QString()};
    for (const Case& c : cases)
        c.action();
    // Every action ran, yet nothing was captured.
    EXPECT_EQ(log.Count(), 0u);
}

TEST(Logging, ARuleSwitchesOneCategoryOn)
{
    for (const Case& c : cases) {
        LogCapture log(QString::fromLatin1(c.category) + ".debug=true");
        c.action();
        const std::string text = log.Of(c.category);
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.category << ":\n" << text;
        // Count equals the new lines in this category's text only when no other category spoke;
        // the accepted identification gives 2 lines, 2 new lines, Count 2.
        EXPECT_EQ(log.Count(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n')))
            << "only " << c.category << " speaks";
    }
}

class AppLogging : public FormFixture {};

TEST_F(AppLogging, TheNetworkBuildAndTheTimersPassesAreTold)
{
    LogCapture log(QStringLiteral("tarvo.app.debug=true"));
    TestForm& f = MakeForm();
    f.BuildNetwork();
    f.TimerRefreshTimer();
    const std::string text = log.Of("tarvo.app");
    EXPECT_NE(text.find("network built: 6 devices"), std::string::npos) << text;
    EXPECT_NE(text.find("TimerRefresh: temporary write pass and chart reload"), std::string::npos) << text;
    EXPECT_NE(text.find("write pass: done 0 device errors"), std::string::npos) << text;
}
