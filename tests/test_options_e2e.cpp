// The options command against the simulated bus: OK on line reopens the port at the new speed,
// and the panels go on talking through it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include "app/OptionsCommand.h"
#include "app/Settings.h"
#include "devices/KV.h"
#include "dialogs/Opcije.h"
#include "dialogs/Password.h"
#include "dialogs/PortList.h"
#include "link/Port.h"
#include "support/BusFixture.h"
#include "widgets/RunModal.h"

using namespace tarvo;

namespace {

// Fixture whose SetUp starts the simulated bus from the single spec "KV710@11"; a fatal failure
// there stops the test before any panel is added.
class OptionsEndToEnd : public tarvo::test::BusFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartBus({"KV710@11"})); }
    void TearDown() override
    {
        // The modal runner and the port lister are process-wide hooks, so both are emptied here;
        // otherwise the scripted dialogs and the fake port list would reach later tests. The base
        // TearDown runs last.
        SetModalRunner({});
        SetPortLister({});
        BusFixture::TearDown();
    }
};

}  // namespace

TEST_F(OptionsEndToEnd, OkReopensThePortAtTheNewSpeed)
{
    auto& panel = AddPanel<TKV710>(1, 1);
    ASSERT_TRUE(Until([&] { return AllOnline(); })) << States();
    // The line starts at 57600, so the later 19200 shows a real reopen rather than an unchanged
    // speed.
    EXPECT_EQ(PortHandle().LineBaud(), 57600);

    const QString bus = QString::fromStdString(PortName);
    Settings settings = Settings::AtFile(QString::fromStdString(InDir("settings.conf")));
    settings.online = true;
    settings.commPort = bus;
    // Speed index 7 is the current 57600, so picking index 5 in the dialog is a real change.
    settings.baudRate = 7;
    // The bus is listed second, so the options dialog should preselect index 1 in its port list.
    SetPortLister([&] { return std::vector<PortEntry>{{"ttyS0", ""}, {bus, "tarvo-sim"}}; });
    // The runner plays the operator: first the password dialog, then the options dialog. Any other
    // dialog is passed through unanswered, and its result is returned.
    SetModalRunner([](QDialog& d) {
        if (auto* password = dynamic_cast<TPasswordDlg*>(&d)) {
            password->Password->setText("vardu");
            password->OKBtnClick();
        } else if (auto* options = dynamic_cast<TOptionForm*>(&d)) {
            EXPECT_EQ(options->Comms->currentIndex(), 1);  // the port in use
            options->BRates->setCurrentIndex(5);           // 19200
            options->OKBtnClick();
        }
        return d.result();
    });
    ASSERT_TRUE(RunOptionsCommand(nullptr, settings));

    EXPECT_EQ(PortHandle().LineBaud(), 19200);
    EXPECT_EQ(PortError(), "");
    // The file stores the speed index (5), not the baud rate.
    EXPECT_EQ(QSettings(QString::fromStdString(InDir("settings.conf")), QSettings::IniFormat).value("BaudRate").toInt(),
              5);
    // The controller still answers through the reopened port.
    panel.WriteParam(panel.IndexOf("1SP"), "30.0");
    ASSERT_TRUE(Until([&] { return panel.PendingWrites.empty(); })) << States();
    EXPECT_TRUE(Op().Saw("Parametar promenjen!!!"));
    EXPECT_EQ(sim->Command("get 11 1SP"), "11 1SP 30.0");
    EXPECT_TRUE(Until([&] { return AllOnline(); })) << States();
}
