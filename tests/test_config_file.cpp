// Configuration files of a panel, headless: the file written by "Zapamti", the writes queued by
// "Ucitaj" (only differing writable values, at the front of the request queue, followed up in
// table order), and files that are refused whole before anything is queued.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "device/ConfigFile.h"
#include "devices/DeviceType.h"
#include "devices/FileChooser.h"
#include "devices/KV.h"
#include "link/Bus.h"
#include "support/PanelKit.h"
#include "support/ScriptedOperator.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Every parameter reported: the identification code, a status word, and a distinct number
// for every other parameter (choice parameters by their index).
void ReportEverything(TDeviceType& panel)
{
    // Every parameter gets a report. Index 0 gets the type's first identification code, so a saved
    // file passes the identification check when it is loaded back. Hex-word parameters get the
    // text ">0000" with value 0. Choice parameters get value 0. Any other parameter i gets i + 0.5
    // as formatted by FormatWriteValue, so parameter 3 gets 3.5. The values differ from one index
    // to the next, so a line read into the wrong slot would show up as a differing value.
    for (int i = 0; i < panel.ParamCount(); ++i) {
        const ParamDesc& d = panel.GetParamDesc(i);
        std::string text;
        float value = 0;
        if (i == 0) {
            text = panel.Info().IdentCodes[0];
        } else if (d.ValueKind == KindHexWord) {
            text = ">0000";
        } else {
            value = d.HasChoices() ? 0.0f : static_cast<float>(i) + 0.5f;
            text = FormatWriteValue(value);
        }
        panel.ValueTexts[static_cast<size_t>(i)] = text;
        panel.Values[static_cast<size_t>(i)] = value;
    }
}

// Each test starts from a reset bus and operator, a file chooser that records every request and
// answers with `chosen`, and a panel that is online with every value reported. Tests set `chosen`
// to empty to cancel the dialog, or point it at another file.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBusAndOperator();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Komora.cfg");
        // The chooser reads `chosen` when it is called, not when it is installed, so later changes
        // to `chosen` take effect. TearDown installs an empty chooser because this lambda captures
        // the fixture.
        SetFileChooser([this](QWidget*, const FileRequest& r) {
            requests.push_back(r);
            return chosen;
        });
        chosen = path;
        panel = Make(1);  // KV710
    }
    void TearDown() override { SetFileChooser({}); }

    std::unique_ptr<TDeviceType> Make(int idTip)
    {
        // The object name is what the save and open requests propose as the file name,
        // "Komora.cfg", as the first test checks.
        std::unique_ptr<TDeviceType> p(CreateDevicePanel(idTip, nullptr, 1, 1));
        p->setObjectName("Komora");
        MakeOnline(*p);
        ReportEverything(*p);
        return p;
    }
    void WriteFile(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray ReadFile() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The saved lines of the panel with some of them replaced.
    QByteArray Edited(const std::map<int, std::string>& changes) const
    {
        // The lines start from the panel's own value texts, so every line that is not replaced
        // equals the panel's value and queues no write. The replaced lines are chosen by parameter
        // index, and Compose turns them into the file's bytes.
        std::vector<std::string> lines = panel->ValueTexts;
        for (const auto& [i, text] : changes)
            lines[static_cast<size_t>(i)] = text;
        return config::Compose(lines);
    }
    static std::vector<int> Tags(const DeviceCore& d)
    {
        // The last byte of each pending write entry is compared with parameter indices, so the
        // tests expect each entry to end with the index of the parameter it writes.
        std::vector<int> tags;
        for (const Bytes& e : d.PendingWrites)
            tags.push_back(e.back());
        return tags;
    }
    static ScriptedOperator& Ops() { return ScriptedOperator::Instance(); }

    QTemporaryDir dir;
    QString path;
    QString chosen;
    std::vector<FileRequest> requests;
    std::unique_ptr<TDeviceType> panel;
};

}  // namespace

TEST_F(ConfigFileTest, SavingWritesEveryValueTextAndLoadingItBackWritesNothingForEveryType)
{
    // A new panel is made for every type. `requests` is cleared at the end of each round, so
    // indices 0 and 1 always refer to this type's save and open.
    for (const DeviceTypeInfo* type : AllTypes()) {
        SCOPED_TRACE(type->Model);
        panel = Make(type->ID_Tip);
        panel->Zapamti->trigger();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, FileRequest::Save);
        EXPECT_EQ(requests[0].proposed, "Komora.cfg");
        const QByteArray bytes = ReadFile();
        // There is one CRLF per parameter: the file has exactly ParamCount lines, each one
        // terminated, the last one included.
        EXPECT_EQ(bytes.count("\r\n"), type->ParamCount);
        EXPECT_TRUE(bytes.startsWith(QByteArray(type->IdentCodes[0]) + "\r\n"));
        EXPECT_EQ(bytes, config::Compose(panel->ValueTexts));

        // The file just saved holds the panel's own texts, so loading it must queue nothing and
        // leave PendingWrites empty.
        panel->Ucitaj->trigger();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].kind, FileRequest::Open);
        EXPECT_EQ(requests[1].title, "Konfiguracioni fajl");
        EXPECT_EQ(requests[1].filter, "*.cfg");
        EXPECT_EQ(requests[1].proposed, "Komora.cfg");
        EXPECT_EQ(Bus().QueueSize(), 0u);
        EXPECT_TRUE(panel->PendingWrites.empty());
        // gtest evaluates the streamed message only when the expectation fails. A failure means a
        // box exists, so boxes[0] is there to read.
        EXPECT_TRUE(Ops().boxes.empty()) << Ops().boxes[0].text;
        requests.clear();
    }
}

TEST_F(ConfigFileTest, TwoDifferingValuesQueueExactlyThoseTwoLaterParameterFirst)
{
    // 1SP (3) and 2SP (11) differ; the identification's version, the status word and a
    // measured value differ too, but are never written.
    const int sp1 = panel->IndexOf("1SP"), sp2 = panel->IndexOf("2SP");
    ASSERT_EQ(sp1, 3);
    ASSERT_EQ(sp2, 11);
    panel->EditIndex = 7;
    WriteFile(Edited({{sp1, "45.5"}, {sp2, "60.0"}, {1, ">8000"}, {2, "9.9"}, {panel->IndexOf("1PV"), "99.9"}}));
    panel->Ucitaj->trigger();

    // Queue position 0 holds 2SP, the later parameter in the table, and 1SP comes after it.
    ASSERT_EQ(Bus().QueueSize(), 2u);
    EXPECT_EQ(Bus().QueueAt(0), BuildWriteRequest(1, 1, AddressOwn, "2SP", "60.0"));
    EXPECT_EQ(Bus().QueueAt(1), BuildWriteRequest(1, 1, AddressOwn, "1SP", "45.5"));
    // Unlike the queue, the pending writes keep table order, and this is the order in which their
    // answers are later collected.
    EXPECT_EQ(Tags(*panel), (std::vector<int>{sp1, sp2}));
    EXPECT_EQ(panel->EditIndex, 7);  // the edit panel still writes the parameter it shows
    EXPECT_TRUE(Ops().boxes.empty());

    // The answers are collected in table order, one acknowledgement each.
    Bus().Clear();
    // Each acknowledgement is filed under the exact request bytes, so PollDevice finds a reply for
    // both pending writes. It shows one box per write, 1SP's caption first.
    Bus().File(BuildWriteRequest(1, 1, AddressOwn, "2SP", "60.0"), {ACK});
    Bus().File(BuildWriteRequest(1, 1, AddressOwn, "1SP", "45.5"), {ACK});
    panel->PollDevice();
    ASSERT_EQ(Ops().boxes.size(), 2u);
    EXPECT_EQ(Ops().boxes[0].text, "Parametar promenjen!!!");
    EXPECT_EQ(Ops().boxes[0].caption, panel->GetParamDesc(sp1).Caption);
    EXPECT_EQ(Ops().boxes[1].caption, panel->GetParamDesc(sp2).Caption);
}

TEST_F(ConfigFileTest, AValueEqualInSinglePrecisionIsNotWritten)
{
    // "23.40" and "23.4" are the same number; the text written is the file's own.
    const int sp1 = panel->IndexOf("1SP");
    // The panel's current 1SP is set to 23.4 in both its text and its value. Of the file texts,
    // "23.40" reads as the same single-precision number and is skipped. "+23.41" differs, and its
    // write carries the file's own text rather than a reformatted value.
    panel->ValueTexts[3] = "23.4";
    panel->Values[3] = 23.4f;
    WriteFile(Edited({{sp1, "23.40"}}));
    panel->Ucitaj->trigger();
    EXPECT_EQ(Bus().QueueSize(), 0u);
    WriteFile(Edited({{sp1, "+23.41"}}));
    panel->Ucitaj->trigger();
    ASSERT_EQ(Bus().QueueSize(), 1u);
    EXPECT_EQ(Bus().QueueAt(0), BuildWriteRequest(1, 1, AddressOwn, "1SP", "+23.41"));
}

TEST_F(ConfigFileTest, LineEndsOfEitherKindAndOneTrailingEmptyLineAreAccepted)
{
    const int sp1 = panel->IndexOf("1SP");
    // The first file has LF line ends only. chopped(1) also drops the final LF. Both files must
    // queue exactly the one 1SP write. The bus and PendingWrites are cleared so each round counts
    // from zero.
    QByteArray lf = Edited({{sp1, "12.0"}});
    lf.replace("\r\n", "\n");
    for (const QByteArray& bytes : {lf, lf.chopped(1)}) {
        Bus().Clear();
        panel->PendingWrites.clear();
        WriteFile(bytes);
        panel->Ucitaj->trigger();
        EXPECT_EQ(Bus().QueueSize(), 1u);
        EXPECT_TRUE(Ops().boxes.empty());
    }
}

TEST_F(ConfigFileTest, EachBadFileWritesNothingAndNamesItsProblem)
{
    const int sp1 = panel->IndexOf("1SP");
    const int count = panel->ParamCount();
    // `good` differs from the panel in one writable value. A refused file therefore shows as a
    // queue of 0 instead of 1.
    const QByteArray good = Edited({{sp1, "45.5"}});  // one write, were the file accepted
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<std::string> named;
    };
    // Count messages name both the lines found and ParamCount. A second empty line at the end
    // counts as an extra line, because only one trailing empty line is forgiven. Line messages are
    // 1-based with the mnemonic, so index 3 (1SP) is named "red 4 (1SP)".
    const Case cases[] = {
        {"short",
         config::Compose(std::vector<std::string>(panel->ValueTexts.begin(), panel->ValueTexts.end() - 1)),
         {"ima " + std::to_string(count - 1) + " redova", std::to_string(count) + " parametara"}},
        {"empty", QByteArray(), {"ima 0 redova"}},
        {"a line too many", good + "1.0\r\n", {"ima " + std::to_string(count + 1) + " redova"}},
        {"two empty lines at the end", good + "\r\n", {"ima " + std::to_string(count + 1) + " redova"}},
        {"another type", Edited({{0, ">3201"}, {sp1, "45.5"}}), {"red 1 (II)", "\">3201\"", "\">7101\""}},
        {"not a number", Edited({{sp1, "45.5"}, {sp1 + 1, "abc"}}), {"red 5 (1dS)", "\"abc\"", "broj"}},
        {"decimal comma", Edited({{sp1, "45,5"}}), {"red 4 (1SP)", "\"45,5\""}},
        {"empty writable line", Edited({{sp1, "45.5"}, {panel->IndexOf("2SP"), ""}}), {"red 12 (2SP)"}},
        {"blank around a number", Edited({{sp1, " 45.5"}}), {"red 4 (1SP)"}},
        {"not finite", Edited({{sp1, "nan"}}), {"red 4 (1SP)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ops().Clear();
        WriteFile(c.bytes);
        panel->Ucitaj->trigger();
        EXPECT_EQ(Bus().QueueSize(), 0u);
        EXPECT_TRUE(panel->PendingWrites.empty());
        ASSERT_EQ(Ops().boxes.size(), 1u);
        const std::string& text = Ops().boxes[0].text;
        EXPECT_EQ(Ops().boxes[0].icon, BoxIcon::Error);
        // Every refusal message also names the file's full path.
        EXPECT_NE(text.find(path.toStdString()), std::string::npos) << text;
        for (const std::string& part : c.named)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
    // A line that is not a number is fine where nothing is written.
    Ops().Clear();
    WriteFile(Edited({{sp1, "45.5"}, {panel->IndexOf("1PV"), "----"}, {2, "v1"}}));
    panel->Ucitaj->trigger();
    EXPECT_EQ(Bus().QueueSize(), 1u);
    EXPECT_TRUE(Ops().boxes.empty());
}

TEST_F(ConfigFileTest, CancelledOrMissingFilesDoNothingAndAFailedSaveLeavesNoFile)
{
    // An empty `chosen` acts as a cancelled dialog for both actions. A file that does not exist is
    // then ignored on load with no box. All three dialogs were still asked, hence three requests.
    chosen.clear();
    panel->Zapamti->trigger();
    panel->Ucitaj->trigger();
    chosen = dir.filePath("nowhere.cfg");
    panel->Ucitaj->trigger();
    EXPECT_EQ(Bus().QueueSize(), 0u);
    EXPECT_TRUE(Ops().boxes.empty());
    EXPECT_EQ(requests.size(), 3u);

    // Saving into a folder that does not exist shows one box and must not leave a partial file
    // behind.
    chosen = dir.filePath("no/such/folder/Komora.cfg");
    panel->Zapamti->trigger();
    ASSERT_EQ(Ops().boxes.size(), 1u);
    EXPECT_NE(Ops().boxes[0].text.find("nije sacuvan"), std::string::npos) << Ops().boxes[0].text;
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST(ConfigFileFormat, SplitLinesAndNumbers)
{
    using V = std::vector<std::string>;
    // Either line end splits. A final line end adds no empty line, but a second one does. Empty
    // input has no lines, and a lone CRLF is one empty line.
    EXPECT_EQ(config::SplitLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(config::SplitLines("a\nb"), (V{"a", "b"}));
    EXPECT_EQ(config::SplitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(config::SplitLines(""), V{});
    EXPECT_EQ(config::SplitLines("\r\n"), V{""});
    // A number is an optional sign, then digits with at most one point and at least one digit on
    // either side of it. Exponents, commas, surrounding blanks, "inf", hex markers and a leading
    // ">" are refused.
    for (const char* yes : {"0", "-1", "+2.5", "12.", ".5", "999.9"})
        EXPECT_TRUE(config::IsNumber(yes)) << yes;
    for (const char* no : {"", "-", ".", "1.2.3", "1e3", "1,5", " 1", "1 ", "inf", ">0001", "0x10"})
        EXPECT_FALSE(config::IsNumber(no)) << no;
}
