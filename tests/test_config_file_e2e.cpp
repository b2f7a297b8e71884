// Configuration files against the simulated bus: a KV710 saved and loaded back sends no write;
// a file with two other set points sends exactly those two writes, the later parameter first,
// and the acknowledgements come in table order.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "device/ConfigFile.h"
#include "devices/FileChooser.h"
#include "devices/KV.h"
#include "support/BusFixture.h"

using namespace tarvo;

namespace {

class ConfigFileEndToEnd : public tarvo::test::BusFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartBus({"KV710@11"}, {"--trace"}, InDir("trace.txt")));
        SetFileChooser([this](QWidget*, const FileRequest&) { return QString::fromStdString(InDir("kv.cfg")); });
        panel = &AddPanel<TKV710>(1, 1);
        ASSERT_TRUE(Until([&] { return AllOnline(); })) << States();
    }
    void TearDown() override
    {
        SetFileChooser({});
        BusFixture::TearDown();
    }
    // The mnemonics of the write requests the simulator received, in order.
    std::vector<std::string> TracedWrites() const
    {
        QFile f(QString::fromStdString(InDir("trace.txt")));
        std::vector<std::string> writes;
        if (!f.open(QIODevice::ReadOnly))
            return writes;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() < 3 || words[1] != "request")
                continue;
            std::string frame;
            for (int i = 2; i < words.size(); ++i)
                frame += static_cast<char>(words[i].toUInt(nullptr, 16));
            // EOT, address, STX, mnemonic, value; the status-word writes of the polling are not ours
            if (frame.size() > 9 && frame[5] == STX && frame.compare(6, 2, "SW") != 0)
                writes.push_back(frame.substr(6, 3));
        }
        return writes;
    }
    bool WritesDone() const { return panel->PendingWrites.empty(); }

    TKV710* panel = nullptr;
};

}  // namespace

TEST_F(ConfigFileEndToEnd, LoadingBackSendsNothingAndTwoChangesGoOutLaterFirst)
{
    panel->Zapamti->trigger();
    std::vector<std::string> lines;
    ASSERT_EQ(
        config::Read(QString::fromStdString(InDir("kv.cfg")), panel->Info().Params, panel->ParamCount(), ">7101", lines)
            .kind,
        config::Problem::None);

    panel->Ucitaj->trigger();
    EXPECT_TRUE(panel->PendingWrites.empty());
    for (int i = 0; i < 3; ++i)
        Pass();
    EXPECT_TRUE(TracedWrites().empty());
    EXPECT_TRUE(Op().boxes.empty());

    lines[3] = "31.5";   // 1SP
    lines[11] = "62.0";  // 2SP
    lines[35] = "80.0";  // 1PV, measured: never written
    QFile f(QString::fromStdString(InDir("kv.cfg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(config::Compose(lines));
    f.close();
    panel->Ucitaj->trigger();
    ASSERT_EQ(panel->PendingWrites.size(), 2u);
    ASSERT_TRUE(Until([&] { return WritesDone() && Op().boxes.size() >= 2; })) << States();

    EXPECT_EQ(TracedWrites(), (std::vector<std::string>{"2SP", "1SP"}));
    ASSERT_EQ(Op().boxes.size(), 2u);
    EXPECT_EQ(Op().boxes[0].text, "Parametar promenjen!!!");
    EXPECT_EQ(Op().boxes[0].caption, panel->GetParamDesc(3).Caption);
    EXPECT_EQ(Op().boxes[1].text, "Parametar promenjen!!!");
    EXPECT_EQ(Op().boxes[1].caption, panel->GetParamDesc(11).Caption);
    EXPECT_EQ(sim->Command("get 11 1SP"), "11 1SP 31.5");
    EXPECT_EQ(sim->Command("get 11 2SP"), "11 2SP 62.0");
}
