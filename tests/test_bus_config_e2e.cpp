// tarvo-bus save and load against the simulated bus: the file of a controller, loading it back
// writes nothing, two changed values are written later-first and reported in table order,
// read-only lines are never written, and a bad file writes nothing and says why.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "device/ConfigFile.h"
#include "link/Codec.h"
#include "support/RunTool.h"
#include "support/SimProcess.h"

using namespace tarvo;
using tarvo::test::RunTool;
using tarvo::test::SimProcess;
using tarvo::test::ToolResult;

namespace {

// Each test gets a fresh temporary folder and its own simulator process, with an FP320 at 11 and a
// KV710 at 12, so the trace of write requests starts empty in every test.
class BusConfigTest : public ::testing::Test {
protected:
    // The simulator's first output line is the terminal path the tool must open. Asserting that it
    // starts with /dev/ stops the test before any tool run if the simulator printed something
    // else.
    void SetUp() override
    {
        // Both the trace file and the configuration files live in this folder, so it must exist
        // before the simulator starts.
        ASSERT_TRUE(dir.isValid());
        sim = std::make_unique<SimProcess>(
            std::vector<std::string>{"FP320@11", "KV710@12", "--stdin", "--trace", "--baud", "57600"},
            dir.filePath("trace.txt").toStdString());
        port = QString::fromStdString(sim->ReadLine());
        ASSERT_TRUE(port.startsWith("/dev/")) << port.toStdString();
    }
    // The port, baud index 7 and an empty --log value come before the caller's arguments, and the
    // temporary folder is passed as the tool's folder.
    ToolResult Bus(const QStringList& args) const
    {
        return RunTool("tarvo-bus", QStringList{"--port", port, "--baud-index", "7", "--log", ""} + args, dir.path());
    }
    QString File(const char* name) const { return dir.filePath(name); }
    // A file that cannot be opened yields an empty vector, so a following size assertion fails
    // instead of indexing past the end.
    std::vector<std::string> Lines(const char* name) const
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? config::SplitLines(f.readAll()) : std::vector<std::string>{};
    }
    // Truncating first means a shorter list of lines leaves no tail of an earlier, longer file
    // behind.
    void Write(const char* name, const std::vector<std::string>& lines) const
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(config::Compose(lines));
    }
    // Mnemonics of the write requests the simulator has received so far, in order.
    std::vector<std::string> TracedWrites() const
    {
        // The trace is reread from the start on every call, so it lists every write since the
        // simulator started.
        QFile f(dir.filePath("trace.txt"));
        std::vector<std::string> writes;
        if (!f.open(QIODevice::ReadOnly))
            return writes;
        // Only lines whose second word is "request" count. The first word is not used, and each
        // later word is one byte in hex.
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 3 || words[1] != "request")
                continue;
            std::string frame;
            for (int i = 2; i < words.size(); ++i)
                frame += static_cast<char>(words[i].toUInt(nullptr, 16));
            // A request is EOT, four address bytes, then either the mnemonic for a read or STX and
            // the mnemonic for a write. So STX at index 5 marks a write, and its three-character
            // mnemonic is at 6..8. Requiring more than 9 bytes keeps substr(6, 3) inside the
            // frame.
            if (frame.size() > 9 && frame[5] == STX)
                writes.push_back(frame.substr(6, 3));
        }
        return writes;
    }
    // A reply that does not start with "GU MNEMONIC " is returned whole in parentheses. It can
    // never equal a value such as "31.5", and a failed comparison shows what the simulator said.
    std::string SimValue(const std::string& gu, const std::string& mnemonic) const
    {
        const std::string line = sim->Command("get " + gu + " " + mnemonic);
        const std::string prefix = gu + " " + mnemonic + " ";
        return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "(" + line + ")";
    }

    // Members are destroyed in reverse order, so sim is destroyed before the folder that holds its
    // trace file.
    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;
    QString port;
};

}  // namespace

TEST_F(BusConfigTest, SaveLoadRoundTrip)
{
    // A known value in the simulator gives the saved file a known line: 1SP is at index 3.
    ASSERT_EQ(sim->Command("set 12 1SP 27.5"), "ok");
    ToolResult r = Bus({"save", "12", File("kv.cfg")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "KV710 at 12: 37 parameters saved to " + File("kv.cfg").toStdString() + "\n");
    std::vector<std::string> lines = Lines("kv.cfg");
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], ">7101");
    EXPECT_EQ(lines[3], "27.5");  // 1SP
    QFile raw(File("kv.cfg"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The file ends each of its 37 lines with CRLF, the last line included.
    EXPECT_EQ(raw.readAll().count("\r\n"), 37);

    // Loading the file just saved finds no differences, so it must send no write request at all.
    r = Bus({"load", "12", File("kv.cfg")});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "nothing to write: KV710 at 12 already holds every value\n");
    EXPECT_TRUE(TracedWrites().empty());

    // Four lines change, but only the two writable setpoints may be written. VO is read-only and
    // 1PV is a measured value, so neither may appear in the output or in the trace.
    lines[3] = "31.5";   // 1SP
    lines[11] = "62.0";  // 2SP
    lines[2] = "9.9";    // VO, read-only
    lines[35] = "80.0";  // 1PV, measured
    Write("kv.cfg", lines);
    r = Bus({"load", "12", File("kv.cfg")});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "1SP 31.5 ACK\n2SP 62.0 ACK\n");                     // answers in table order
    EXPECT_EQ(TracedWrites(), (std::vector<std::string>{"2SP", "1SP"}));  // the later one sent first
    EXPECT_EQ(SimValue("12", "1SP"), "31.5");
    EXPECT_EQ(SimValue("12", "2SP"), "62.0");

    // A refused value is reported and fails the load; the others are still written.
    lines[3] = "1000.0";  // above 999.9
    // 2SP changes again, so one write can succeed while 1SP is refused. The exit code is 1 because
    // of that refusal alone.
    lines[11] = "50.0";
    Write("kv.cfg", lines);
    r = Bus({"load", "12", File("kv.cfg")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "1SP 1000.0 NAK\n2SP 50.0 ACK\n");
}

TEST_F(BusConfigTest, EachBadFileWritesNothingAndNamesItsProblem)
{
    // Saving from both controllers gives a real KV710 file and a real FP320 file whose length
    // differs from 37.
    ASSERT_EQ(Bus({"save", "12", File("kv.cfg")}).rc, 0);
    ASSERT_EQ(Bus({"save", "11", File("fp.cfg")}).rc, 0);
    const std::vector<std::string> good = Lines("kv.cfg");
    ASSERT_EQ(good.size(), 37u);
    // Each variant sets 1SP to 45.5, so every bad file would cause exactly one write if it were
    // accepted. The empty trace checked after all cases proves none was sent.
    auto with = [&](std::map<int, std::string> changes) {
        std::vector<std::string> l = good;
        l[3] = "45.5";  // one write, were the file accepted
        for (const auto& [i, text] : changes)
            l[static_cast<size_t>(i)] = text;
        return l;
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string named;
    };
    // Dropping the last line leaves 36 lines, one fewer than KV710's parameter count.
    std::vector<std::string> shortFile = with({});
    shortFile.pop_back();
    const Case cases[] = {
        {"short", shortFile, "has 36 lines, expected 37 (one per parameter of KV710)"},
        {"another type's file", Lines("fp.cfg"), "expected 37"},
        {"another identification", with({{0, ">3201"}}), "line 1 (II) holds \">3201\", expected \">7101\""},
        {"not a number", with({{11, "6O.0"}}), "line 12 (2SP) holds \"6O.0\", expected a number"},
    };
    // Every rejection must give exit code 1 and empty standard output. Standard error must name
    // the file, the specific problem and "nothing written".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.cfg", c.lines);
        const ToolResult r = Bus({"load", "12", File("bad.cfg")});
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(File("bad.cfg").toStdString()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    }
    const ToolResult missing = Bus({"load", "12", File("none.cfg")});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    EXPECT_TRUE(TracedWrites().empty());

    // Nobody at 13: no file at all.
    const ToolResult nobody = Bus({"save", "13", File("none.cfg")});
    // With no device at 13, reading II times out. No file may be created, not even an empty one.
    EXPECT_EQ(nobody.rc, 1);
    EXPECT_NE(nobody.err.find("13 II: TIME_OUT; nothing saved"), std::string::npos) << nobody.err;
    EXPECT_FALSE(QFile::exists(File("none.cfg")));
}
