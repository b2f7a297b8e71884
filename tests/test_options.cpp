// The options dialog and the options command: the port list with its descriptions and stable
// names, the selection of the current settings, the period that is only stepped, OK and
// Cancel, the settings written by the command, the port left alone off line, and the new write
// period at the next logging tick.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

#include "app/MeasurementWriter.h"
#include "app/OptionsCommand.h"
#include "app/Settings.h"
#include "dialogs/Opcije.h"
#include "dialogs/Password.h"
#include "dialogs/PortList.h"
#include "dialogs/Strings.h"
#include "link/Port.h"
#include "support/FakeLine.h"
#include "support/FormFixture.h"
#include "support/ScriptedOperator.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"
#include "widgets/UpDown.h"

using namespace tarvo;
using tarvo::test::FakeLine;
using tarvo::test::ScriptedOperator;
using tarvo::test::TestForm;

namespace {

using Step = std::function<void(QDialog&)>;

// Plays the operator at each modal dialog in turn; a dialog still open afterwards is closed
// as by its window's close button.
void Play(std::deque<Step> steps, int* shown = nullptr)
{
    // The steps go into a shared deque so that the installed runner, which may be copied, pops
    // every dialog's step from the same queue. The runner stays in force for every modal dialog
    // until TearDown installs an empty one.
    auto shared = std::make_shared<std::deque<Step>>(std::move(steps));
    // Each dialog is shown and counted, then given the next step. With no step left, the test
    // fails and the dialog is rejected, so an extra dialog never blocks the test.
    SetModalRunner([shared, shown](QDialog& d) {
        d.show();
        if (shown)
            ++*shown;
        if (shared->empty()) {
            ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
            d.reject();
        } else {
            // The step is copied before pop_front so that it is not destroyed while it runs.
            auto step = shared->front();
            shared->pop_front();
            step(d);
        }
        // A step that pressed OK or Cancel has already hidden the dialog. One still visible is
        // rejected, so d.result() reports Rejected unless the step accepted.
        if (d.isVisible())
            d.reject();
        return d.result();
    });
}

// Types the text and presses OK. Whether the password dialog then closes depends on its own check:
// with a wrong password it is Play that rejects it afterwards.
Step EnterPassword(const QString& text)
{
    return [text](QDialog& d) {
        auto& dlg = dynamic_cast<TPasswordDlg&>(d);
        dlg.Password->setText(text);
        dlg.OKBtnClick();
    };
}

// Changes all three controls: the port to `port` (none when empty), the rate to position
// `rate`, the period by `steps` arrow clicks; then presses OK or Cancel.
Step SetOptions(const QString& port, int rate, int steps, bool ok)
{
    // Captures by value so the step outlives this call. A dialog of another type makes the
    // reference dynamic_cast throw std::bad_cast, and a failing ASSERT returns only from this
    // lambda.
    return [=](QDialog& d) {
        auto& dlg = dynamic_cast<TOptionForm&>(d);
        if (!port.isEmpty()) {
            const int i = dlg.Comms->findData(port);
            ASSERT_GE(i, 0) << port.toStdString();
            dlg.Comms->setCurrentIndex(i);
        }
        dlg.BRates->setCurrentIndex(rate);
        // The sign of `steps` picks the arrow. From a period of 1, steps = 4 gives 5, and steps =
        // -3 stays at 1 because stepping stops at the bottom.
        for (int n = 0; n < std::abs(steps); ++n)
            dlg.PUpisa->Step(steps > 0 ? 1 : -1);
        if (ok)
            dlg.OKBtnClick();
        else
            dlg.CancelBtn->click();
    };
}

// Gives every dialog a fixed port list read from `ports`, and settings backed by a file in a
// temporary folder. TearDown puts the port globals back to COM1 and rate index 3, the values the
// off-line test expects to be left untouched.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScriptedOperator::Instance().Clear();
        // Returns `ports` at call time, so a test that clears or extends it before the dialog is
        // built sees the change.
        SetPortLister([this] { return ports; });
        settings.commPort = "ttyUSB0";
        settings.baudRate = 3;
        settings.periodUpisa = 1;
    }
    void TearDown() override
    {
        SetModalRunner({});
        SetPortLister({});
        PortHandle().Clear();
        StringTable::ResetDefaults();
        PortName = "COM1";
        SpeedIndex = 3;
    }
    // Reads the item data, which is the bare port name. The shown text of a port with a
    // description also carries that description.
    std::vector<QString> Names(const TOptionForm& f) const
    {
        std::vector<QString> names;
        for (int i = 0; i < f.Comms->count(); ++i)
            names.push_back(f.Comms->itemData(i).toString());
        return names;
    }
    // A line standing in for the open port: what is written through the port lands in it.
    FakeLine& InstallLine()
    {
        auto line = std::make_unique<FakeLine>();
        FakeLine& ref = *line;
        PortHandle().Install(std::move(line));
        return ref;
    }
    // Writes one probe byte through the port handle. It is found as this line's last write only if
    // the handle still holds this same line.
    static bool StillTheSameLine(const FakeLine& line)
    {
        const uint8_t probe[] = {0x04};
        PortHandle().Write(probe, 1);
        return !line.written.empty() && line.written.back() == Bytes{0x04};
    }
    // Reads the file fresh from disk, so it shows what Settings actually saved rather than the
    // in-memory values.
    QSettings Stored() const { return QSettings(dir.filePath("settings.conf"), QSettings::IniFormat); }

    QTemporaryDir dir;
    // `dir` is declared before `settings`, so its path already exists when this initializer runs.
    Settings settings = Settings::AtFile(dir.filePath("settings.conf"));
    // A plain serial port, a USB port with a description, and a stable by-id name whose
    // description ends in "→ ttyUSB0".
    std::vector<PortEntry> ports{{"ttyS0", ""},
                                 {"ttyUSB0", "FTDI, FT232R USB UART, A10K3XYZ"},
                                 {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0",
                                  "FTDI, FT232R USB UART, A10K3XYZ → ttyUSB0"}};
};

}  // namespace

TEST_F(OptionsTest, ControlsShowTheCurrentSettingsAndTheTextsOfTheTable)
{
    // The values are port name, rate index and period: rate index 5 is "19200" in the list checked
    // below.
    TOptionForm f({"ttyUSB0", 5, 17});
    f.show();
    EXPECT_EQ(f.size(), QSize(384, 131));
    EXPECT_EQ(f.windowTitle(), "Opcije");
    EXPECT_EQ(f.GroupBox1->title(), "Online opcije");
    EXPECT_EQ(f.Label4->text(), "CommPort:");
    EXPECT_EQ(f.Label5->text(), "BaudRate:");
    EXPECT_EQ(f.Label11->text(), "Period upisa u bazu (min):");
    EXPECT_EQ(f.OKBtn->text(), "OK");
    EXPECT_EQ(f.CancelBtn->text(), "Otkazi");
    EXPECT_TRUE(f.OKBtn->isDefault());

    // Items follow the lister's order. A description, when there is one, is appended in
    // parentheses, which is why ttyS0's text is its bare name.
    EXPECT_EQ(Names(f), (std::vector<QString>{ports[0].name, ports[1].name, ports[2].name}));
    EXPECT_EQ(f.Comms->itemText(0), "ttyS0");
    EXPECT_EQ(f.Comms->itemText(1), "ttyUSB0  (FTDI, FT232R USB UART, A10K3XYZ)");
    EXPECT_EQ(f.Comms->currentIndex(), 1);
    ASSERT_EQ(f.BRates->count(), 8);
    const char* rates[] = {"1200", "2400", "4800", "9600", "14400", "19200", "28800", "57600"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.BRates->itemText(i), rates[i]);
    EXPECT_EQ(f.BRates->currentIndex(), 5);
    EXPECT_EQ(f.Edit1->text(), "17");
    EXPECT_TRUE(f.Edit1->isReadOnly());

    // Texts are taken again at every show.
    f.hide();
    // These keys replace the texts shown at the next show; TearDown restores the defaults.
    StringTable::SetKeyText("StrCaptionOpcije", "Options");
    StringTable::SetKeyText("StrLabTimeOut", "Database write period (min):");
    f.show();
    EXPECT_EQ(f.windowTitle(), "Options");
    EXPECT_EQ(f.Label11->text(), "Database write period (min):");
}

TEST_F(OptionsTest, HelpOpensTheOptionsTopic)
{
    // The vector is static so the capture-less handler can reach it. It is cleared first because
    // it outlives each run of the test.
    static std::vector<int> opened;
    opened.clear();
    SetHelpHandler([](int context) { opened.push_back(context); });
    TOptionForm f({"ttyS0", 3, 1});
    f.show();
    QTest::keyClick(f.Comms, Qt::Key_F1);          // F1 anywhere in the dialog
    QEvent whatsThis(QEvent::EnterWhatsThisMode);  // the title bar's help button
    QApplication::sendEvent(&f, &whatsThis);
    SetHelpHandler(nullptr);
    // F1 and the What's This event both open context 1010, and neither one closes the dialog.
    EXPECT_EQ(opened, (std::vector<int>{1010, 1010}));
    EXPECT_TRUE(f.isVisible());
}

TEST_F(OptionsTest, ThePortIsMatchedExactlyAndAStableNameIsAPortOfItsOwn)
{
    // Matching is exact and case-sensitive: "ttyusb0", "/dev/ttyUSB0" and the empty name all
    // select nothing (-1). The stable name selects its own entry, index 2, not ttyUSB0.
    const std::pair<QString, int> cases[] = {{"ttyUSB0", 1}, {"ttyusb0", -1},    {"/dev/ttyUSB0", -1},
                                             {"COM1", -1},   {ports[2].name, 2}, {"", -1}};
    for (const auto& [current, selected] : cases) {
        TOptionForm f({current, 3, 1});
        EXPECT_EQ(f.Comms->currentIndex(), selected) << current.toStdString();
    }
}

TEST_F(OptionsTest, PeriodIsOnlySteppedWithin1To999)
{
    // The bounds hold without wrapping: stepping down from 1 stays at 1, and stepping up from 999
    // stays at 999, which OK then stores.
    TOptionForm low({"ttyS0", 3, 1});
    low.PUpisa->Step(-1);
    EXPECT_EQ(low.Edit1->text(), "1");
    low.PUpisa->Step(+1);
    EXPECT_EQ(low.Edit1->text(), "2");
    TOptionForm high({"ttyS0", 3, 999});
    high.PUpisa->Step(+1);
    EXPECT_EQ(high.Edit1->text(), "999");  // no wrap-around
    high.OKBtnClick();
    EXPECT_EQ(high.Values().periodUpisa, 999);
}

TEST_F(OptionsTest, OkTakesAllThreeControls)
{
    OptionValues v{"ttyS0", 3, 1};
    // Rate index 7 and 4 steps from a period of 1 give a period of 5.
    Play({SetOptions(ports[2].name, 7, 4, true)});
    ASSERT_TRUE(ShowOptions(nullptr, v));
    EXPECT_EQ(v.commPort, ports[2].name);
    EXPECT_EQ(v.baudRate, 7);
    EXPECT_EQ(v.periodUpisa, 5);
}

TEST_F(OptionsTest, CurrentPortAbsentOrNoPortsKeepsThePortAndStoresRateAndPeriod)
{
    // "/dev/pts/9" is not in the list, so nothing is selected, and the empty port in SetOptions
    // leaves the box alone. The port is kept, while rate 1 and period 2 + 3 = 5 are taken.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "no ports" : "current port absent");
        // The second pass empties the list the lister lambda returns, so the dialog opens with no
        // ports at all.
        if (empty)
            ports.clear();
        OptionValues v{"/dev/pts/9", 3, 2};
        Play({[&](QDialog& d) {
            auto& f = dynamic_cast<TOptionForm&>(d);
            EXPECT_EQ(f.Comms->count(), empty ? 0 : 3);
            EXPECT_EQ(f.Comms->currentIndex(), -1);
            SetOptions({}, 1, 3, true)(d);
        }});
        ASSERT_TRUE(ShowOptions(nullptr, v));
        EXPECT_EQ(v.commPort, "/dev/pts/9");
        EXPECT_EQ(v.baudRate, 1);
        EXPECT_EQ(v.periodUpisa, 5);
    }
}

TEST_F(OptionsTest, CancelAfterChangingAllThreeLeavesSettingsStoreAndPortAsTheyWere)
{
    // PortName is set to a non-default value so the test can see that Cancel leaves it alone.
    FakeLine& line = InstallLine();
    PortName = "ttyUSB0";
    int shown = 0;
    // Two dialogs run, the password then the options. Cancel makes the command return false, and
    // no settings file is written.
    Play({EnterPassword("vardu"), SetOptions("ttyS0", 7, 5, false)}, &shown);
    EXPECT_FALSE(RunOptionsCommand(nullptr, settings));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(settings.commPort, "ttyUSB0");
    EXPECT_EQ(settings.baudRate, 3);
    EXPECT_EQ(settings.periodUpisa, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("settings.conf")));
    EXPECT_EQ(PortName, "ttyUSB0");
    EXPECT_TRUE(StillTheSameLine(line));

    // A wrong password, then the password dialog closed: the options never show.
    shown = 0;
    // A single step: the password dialog is rejected by Play if it stays open, and shown == 1
    // proves the options dialog never opened.
    Play({[](QDialog& d) {
             auto& dlg = dynamic_cast<TPasswordDlg&>(d);
             dlg.Password->setText("wrong");
             dlg.OKBtnClick();
         }},
         &shown);
    EXPECT_FALSE(RunOptionsCommand(nullptr, settings));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("settings.conf")));
    EXPECT_TRUE(StillTheSameLine(line));
}

TEST_F(OptionsTest, OkWithOnlineOffStoresTheSettingsButLeavesThePort)
{
    FakeLine& line = InstallLine();
    // Off line, the new settings (period 1 + 2 = 3) are saved, but PortName, SpeedIndex and the
    // installed line all keep their earlier state.
    settings.online = false;
    Play({EnterPassword("vardu"), SetOptions(ports[2].name, 5, 2, true)});
    EXPECT_TRUE(RunOptionsCommand(nullptr, settings));
    EXPECT_EQ(settings.commPort, ports[2].name);
    EXPECT_EQ(settings.baudRate, 5);
    EXPECT_EQ(settings.periodUpisa, 3);
    QSettings stored = Stored();
    EXPECT_EQ(stored.value("CommPort").toString(), ports[2].name);
    EXPECT_EQ(stored.value("BaudRate").toInt(), 5);
    EXPECT_EQ(stored.value("PeriodUpisa").toInt(), 3);
    EXPECT_EQ(stored.value("Online").toString(), "false");  // written back unchanged
    EXPECT_EQ(PortName, "COM1");
    EXPECT_EQ(SpeedIndex, 3);
    EXPECT_TRUE(StillTheSameLine(line));
    EXPECT_TRUE(ScriptedOperator::Instance().boxes.empty());
}

TEST_F(OptionsTest, OkOnLineReopensThePortWithTheNewSettings)
{
    InstallLine();
    settings.online = true;
    // A path that does not exist: OK on line still sets PortName and SpeedIndex and closes the old
    // line. The failed open appears only in PortError, with no box raised.
    const QString missing = dir.filePath("ttyGone");
    ports.push_back({missing, ""});
    Play({EnterPassword("vardu"), SetOptions(missing, 6, 0, true)});
    EXPECT_TRUE(RunOptionsCommand(nullptr, settings));
    EXPECT_EQ(PortName, missing.toStdString());
    EXPECT_EQ(SpeedIndex, 6);
    // The old line is closed; the port that does not open is not reported here.
    EXPECT_NE(PortError().find(missing.toStdString()), std::string::npos) << PortError();
    EXPECT_TRUE(ScriptedOperator::Instance().boxes.empty());
    EXPECT_EQ(Stored().value("Online").toString(), "true");
}

TEST(PortList, EachPortWithItsDescriptionAndItsStableNames)
{
    // Builds a fake dev tree in a temporary folder, with by-id symbolic links as the system makes
    // them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("dev/serial/by-id");
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch("dev/ttyUSB0");
    touch("dev/ttyUSB1");
    touch("dev/ttyS0");
    const QString byId = dir.filePath("dev/serial/by-id");
    QFile::link("../../ttyUSB1", byId + "/usb-Prolific_PL2303-if00-port0");
    QFile::link("../../ttyUSB0", byId + "/usb-FTDI_FT232R_A10K3XYZ-if00-port0");
    // Its target does not exist, so it yields no entry: six entries means the four system ports
    // plus two live links.
    QFile::link("../../ttyUSB9", byId + "/usb-gone-if00-port0");  // a stale link

    // ttyACM0 has no device file yet still gets its own entry. A description joins the non-empty
    // fields, manufacturer first, e.g. "Prolific, USB-Serial Controller". Each live link comes
    // right after its port, described with "→ name".
    const std::vector<SystemPort> system{
        {"ttyS0", dir.filePath("dev/ttyS0"), "", "", ""},
        {"ttyUSB0", dir.filePath("dev/ttyUSB0"), "FT232R USB UART", "FTDI", "A10K3XYZ"},
        {"ttyUSB1", dir.filePath("dev/ttyUSB1"), "USB-Serial Controller", "Prolific", ""},
        {"ttyACM0", dir.filePath("dev/ttyACM0"), "", "", ""},  // listed, but no device file
    };
    const std::vector<PortEntry> entries = PortEntries(system, byId);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].name, "ttyS0");
    EXPECT_EQ(entries[0].description, "");
    EXPECT_EQ(entries[1].name, "ttyUSB0");
    EXPECT_EQ(entries[1].description, "FTDI, FT232R USB UART, A10K3XYZ");
    EXPECT_EQ(entries[2].name, byId + "/usb-FTDI_FT232R_A10K3XYZ-if00-port0");
    EXPECT_EQ(entries[2].description, "FTDI, FT232R USB UART, A10K3XYZ → ttyUSB0");
    EXPECT_EQ(entries[3].name, "ttyUSB1");
    EXPECT_EQ(entries[3].description, "Prolific, USB-Serial Controller");
    EXPECT_EQ(entries[4].name, byId + "/usb-Prolific_PL2303-if00-port0");
    EXPECT_EQ(entries[5].name, "ttyACM0");
    // The port opening takes a stable name as the path it is.
    EXPECT_EQ(DevicePathForPortName(entries[2].name.toStdString()), entries[2].name.toStdString());
}

// Clears the globals the menu command touches before the form fixture's own teardown.
class OptionsFormTest : public tarvo::test::FormFixture {
protected:
    void TearDown() override
    {
        SetModalRunner({});
        SetPortLister({});
        PortHandle().Clear();
        FormFixture::TearDown();
    }
};

TEST_F(OptionsFormTest, TheMenuEntryRunsTheCommandAndTheNewPeriodCountsFromTheNextTick)
{
    // With a period of 1, every write tick writes and resets the tick count to 0.
    settings.online = true;
    settings.periodUpisa = 1;
    const QString missing = db.Dir() + "/ttyGone";
    // A single absent port, so SetOptions finds it and the reopen fails without a box.
    SetPortLister([&] { return std::vector<PortEntry>{{missing, ""}}; });
    TestForm& f = MakeForm();
    ASSERT_TRUE(f.OpcijePrograma1->isEnabled());
    EXPECT_EQ(f.OpcijePrograma1->text(), "Opcije programa...");
    f.TimerUpisaTimer();
    EXPECT_EQ(f.MeasurementWriter().Ticks(), 0);  // a period of one minute: every tick writes

    // A period of 1 plus 2 steps gives 3. The next two ticks count up to 2, and the third writes
    // and resets the count to 0.
    Play({EnterPassword("vardu"), SetOptions(missing, 3, 2, true)});
    f.OpcijePrograma1->trigger();
    EXPECT_EQ(settings.periodUpisa, 3);
    f.TimerUpisaTimer();
    f.TimerUpisaTimer();
    EXPECT_EQ(f.MeasurementWriter().Ticks(), 2);
    f.TimerUpisaTimer();
    EXPECT_EQ(f.MeasurementWriter().Ticks(), 0);
}
