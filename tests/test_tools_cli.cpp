// The command line every tarvo-* tool shares: --help and -h, --version, and usage errors that
// name the option and end with the usage status, without doing any of the tool's work.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "link/Version.h"
#include "link/Codec.h"
#include "support/PtyPeer.h"
#include "support/RunTool.h"

using namespace tarvo;
using tarvo::test::RunTool;

namespace {

// Every tool beside the program, each with an option that takes a value and one that takes
// none (empty where the tool has none of that kind).
struct Tool {
    const char* name;
    const char* valued;
    const char* flag;
};

const Tool kTools[] = {
    {"tarvo-bus", "--port", "--group"},      {"tarvo-chartshot", "--pdf", ""},
    {"tarvo-configshot", "--device", ""},    {"tarvo-dbinit", "--seed-hours", "--demo"},
    {"tarvo-dbwriter", "--check", ""},       {"tarvo-helpgen", "", ""},
    {"tarvo-langshot", "--topic", ""},       {"tarvo-optionsshot", "", "--open-list"},
    {"tarvo-panelshot", "--seconds", ""},    {"tarvo-plates", "", ""},
    {"tarvo-report", "--csv", ""},           {"tarvo-reportdialogshot", "", "--by-time"},
    {"tarvo-reportshot", "--hours", "--bw"}, {"tarvo-setport", "", ""},
    {"tarvo-sim", "--link", "--stdin"},
};

std::string Tag(const Tool& t, const QStringList& args)
{
    return std::string(t.name) + " " + args.join(' ').toStdString();
}

}  // namespace

TEST(ToolsCommandLine, TheTableHoldsEveryTool)
{
    QStringList built = QDir(QStringLiteral(TARVO_BIN_DIR)).entryList({QStringLiteral("tarvo-*")}, QDir::Files);
    QStringList listed;
    for (const Tool& t : kTools)
        listed << QString::fromLatin1(t.name);
    built.sort();
    listed.sort();
    EXPECT_EQ(built.join(' ').toStdString(), listed.join(' ').toStdString());
}

TEST(ToolsCommandLine, HelpVersionAndUsageErrors)
{
    QTemporaryDir dir;  // nothing may be written there
    for (const Tool& t : kTools) {
        for (const char* help : {"--help", "-h"}) {
            const auto r = RunTool(t.name, {help}, dir.path());
            EXPECT_EQ(r.rc, 0) << Tag(t, {help}) << ": " << r.err;
            EXPECT_NE(QString::fromStdString(r.out).indexOf(QString::fromLatin1(t.name) + " ", 0, Qt::CaseInsensitive),
                      -1)
                << Tag(t, {help}) << ": " << r.out;
            EXPECT_NE(QString::fromStdString(r.out).indexOf("usage:", 0, Qt::CaseInsensitive), -1) << r.out;
        }
        const auto version = RunTool(t.name, {"--version"}, dir.path());
        EXPECT_EQ(version.rc, 0) << t.name;
        EXPECT_EQ(version.out, std::string(t.name) + " " + kVersion + "\n");

        struct Case {
            QStringList args;
            std::string message;
        };
        std::vector<Case> cases = {{{"--no-such-option", "x"}, "unknown option --no-such-option"},
                                   {{"--no-such=1"}, "unknown option --no-such=1"}};
        if (*t.valued)
            cases.push_back({{QString::fromLatin1(t.valued)}, std::string(t.valued) + " needs a value"});
        if (*t.flag)
            cases.push_back({{QString::fromLatin1(t.flag) + "=1"}, std::string(t.flag) + " takes no value"});
        for (const Case& c : cases) {
            const auto r = RunTool(t.name, c.args, dir.path());
            EXPECT_EQ(r.rc, 2) << Tag(t, c.args);
            EXPECT_NE(r.err.find(std::string(t.name) + ": " + c.message), std::string::npos)
                << Tag(t, c.args) << ": " << r.err;
            EXPECT_EQ(r.out, "") << Tag(t, c.args);
        }
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A word with one dash is a word: a negative set-point goes out as typed, and "--" ends the
// options.
TEST(ToolsCommandLine, ANegativeValueIsNoOption)
{
    QTemporaryDir dir;
    test::PtyPeer peer([](const Bytes& r) { return r[5] == STX ? Bytes{ACK} : Bytes{}; });
    const QStringList port = {"--port", QString::fromStdString(peer.Path()), "--baud-index", "7"};
    const auto r = RunTool("tarvo-bus", port + QStringList{"write", "11", "1SP", "-5.0"}, dir.path());
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "ACK\n");
    const auto dashed = RunTool("tarvo-bus", port + QStringList{"write", "11", "1SP", "--", "--7"}, dir.path());
    EXPECT_EQ(dashed.out, "ACK\n") << dashed.err;
    const auto requests = peer.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), BuildWriteRequest(1, 1, AddressOwn, "1SP", "-5.0")),
              requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), BuildWriteRequest(1, 1, AddressOwn, "1SP", "--7")),
              requests.end());
}
