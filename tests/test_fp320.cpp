// The FP320 programmer-regulator panel: its front plate decoded from the value stores, the
// values it reports to the main window, its program commands, alarm reset and editing ranges.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

#include "devices/Display.h"
#include "devices/FP320.h"
#include "devices/ODioda.h"
#include "support/PanelKit.h"
#include "support/ScriptedOperator.h"
#include "widgets/UpDown.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Fixture for the FP320 panel without a bus thread: each test gets a new panel, made Online, with
// a baseline of reported values that the tests then change one at a time through Set, Running and
// Idle. The status words SW and PR are filed as text only. The measured values are filed as text
// plus a number, so the display tests can check which of the two a read-out comes from.
class FP320Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the panel is built, so the queue positions and message boxes a test checks
        // start from what this test causes.
        ResetBusAndOperator();
        d.reset(new TFP320(nullptr, 1, 1));
        MakeOnline(*d);
        Set("SW", ">0000");
        Set("PR", ">0010");
        Set("SP", "50.0", 50);
        Set("PV", "48.7", 48.7f);
        Set("2PV", "45.1", 45.1f);
        Set("PN", "1", 1);
        Set("PI", "101", 101);
    }
    // Files both stores at once. The numeric value defaults to 0 for mnemonics such as SW and PR,
    // where the tests only care about the text.
    void Set(const std::string& mnemonic, const std::string& text, float value = 0)
    {
        SetReported(*d, mnemonic, text, value);
    }
    // A running program: "PR" with segment m, program p and state q; "TE" minutes left.
    void Running(int m, int p, int q, int te = 12)
    {
        // PC 0 is what Idle files, so a running state q of 0 is still filed as PC 1. For example,
        // Running(1, 3, 0, 42) files PC "1", PR ">0130" and TE "42".
        Set("PC", std::to_string(q == 0 ? 1 : q), static_cast<float>(q == 0 ? 1 : q));
        // m and p index a sixteen-character hex string, so they must be 0 to 15; q becomes a
        // single character. For example, m 2, p 3 and q 4 give ">0234".
        Set("PR", std::string(">0") + "0123456789ABCDEF"[m] + "0123456789ABCDEF"[p] + static_cast<char>('0' + q));
        Set("TE", std::to_string(te), static_cast<float>(te));
    }
    void Idle()
    {
        // PC 0 with PR ">0010" is the idle pair that the display tests expect to show as "idLE" on
        // display 2.
        Set("PC", "0", 0);
        Set("PR", ">0010");
    }
    void ClickDisplay1()
    {
        const QPointF at(10, 10);
        // A release event, sent straight to the widget, is what advances the display mode in these
        // tests; no press precedes it.
        QMouseEvent e(QEvent::MouseButtonRelease, at, d->Display1->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(d->Display1, &e);
    }
    // Display 2 over several ticks.
    std::vector<std::string> Display2Ticks(int n) { return DisplayTicks(*d, *d->Display2, n); }
    std::string Lamps(const std::array<TOutDioda*, 5>& lamps) { return LampPattern(lamps); }
    // The scripted operator is one shared instance, so tests that count boxes clear it first.
    const std::vector<test::Box>& boxes() { return ScriptedOperator::Instance().boxes; }

    // Owned here. Some tests reset it to get a panel whose display-2 alternation starts afresh.
    std::unique_ptr<TFP320> d;
};

// A pending-queue entry is the request bytes with one tag byte appended. For example, Entry(start,
// 24) is start followed by the byte 24.
Bytes Entry(const Bytes& request, int tag)
{
    Bytes e = request;
    e.push_back(static_cast<uint8_t>(tag));
    return e;
}

}  // namespace

TEST_F(FP320Test, FactoryBuildsThePlate)
{
    // Factory id 3 builds a TFP320 whose own TypeId is 7. The checks cover the plate as built,
    // before any value is shown: "init", an empty display 2 and 3, a disabled parameter table and
    // zeroed program fields.
    std::unique_ptr<TDeviceType> p(CreateDevicePanel(3, nullptr, 2, 3));
    auto* fp = dynamic_cast<TFP320*>(p.get());
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->TypeId, 7);
    EXPECT_EQ(fp->Display1->geometry(), QRect(74, 52, 72, 32));
    EXPECT_EQ(fp->Display2->geometry(), QRect(74, 88, 72, 32));
    EXPECT_EQ(fp->Display3->geometry(), QRect(52, 52, 20, 32));
    EXPECT_EQ(fp->Display1->Text(), "init");
    EXPECT_EQ(fp->Display2->Text(), "");
    EXPECT_EQ(fp->Display3->Text(), "");
    EXPECT_EQ(fp->Display1->DigitCount(), 4);
    EXPECT_EQ(fp->Display3->DigitCount(), 1);
    EXPECT_EQ(fp->Display1->BackgroundColor(), BgrColor(0x008000));
    EXPECT_EQ(fp->OutputLamps[2]->geometry(), QRect(171, 78, 10, 10));
    EXPECT_EQ(fp->ProfileLamps[0]->geometry(), QRect(47, 158, 10, 10));
    EXPECT_EQ(fp->ProfileLamps[4]->geometry(), QRect(175, 119, 10, 10));
    EXPECT_EQ(fp->PosebneFunkcije->actions().last(), fp->ResetAlarma);
    EXPECT_EQ(fp->ResetAlarma->text(), "Reset alarma");
    EXPECT_FALSE(fp->PrmTable->isEnabled());
    EXPECT_EQ(fp->ProgramRunning, 0);
    EXPECT_EQ(fp->ProcessNumber, 0);
    EXPECT_EQ(fp->ActiveProgram, 0);
}

TEST_F(FP320Test, OutsideOnlineOnlyDisplay1ShowsInit)
{
    // The Online tick decodes a running program, segment 1, program 3 and 42 minutes. Each later
    // state then changes PC, PR, PI and SW, yet only display 1 changes, to "init". Display 2,
    // display 3, the lamps, ProgramRunning and ProcessNumber (101, not 7) keep the Online tick's
    // content.
    Running(1, 3, 0, 42);
    Set("SW", ">E000");
    d->ShowValues();
    EXPECT_EQ(d->Display1->Text(), "50.0");
    EXPECT_TRUE(d->PrmTable->isEnabled());

    for (uint8_t state : {DeviceCore::StateInit, DeviceCore::StateScan, DeviceCore::StateOffline}) {
        d->State = state;
        Idle();
        Set("PI", "7", 7);
        Set("SW", ">0000");
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), "init");
        EXPECT_EQ(d->Display2->Text(), "42");
        EXPECT_EQ(d->Display3->Text(), "3");
        EXPECT_EQ(Lamps(d->ProfileLamps), "01100");
        EXPECT_TRUE(d->OutputLamps[0]->IsOn());
        EXPECT_EQ(d->ProgramRunning, 1);
        EXPECT_EQ(d->ProcessNumber, 101);
    }
}

TEST_F(FP320Test, ClickOnDisplay1CyclesThroughTheInputsInUse)
{
    struct Case {
        float s2;
        std::vector<std::string> shown;
    };
    // With S2 off, mode ModeInput2 is skipped, so the cycle runs SP, PV, SP, PV. With S2 on, it
    // runs SP, PV, 2PV, SP. Each text is read before the click, so it shows the mode the click
    // leaves.
    const Case cases[] = {
        {0, {"50.0", "48.7", "50.0", "48.7"}},
        {1, {"50.0", "48.7", "45.1", "50.0"}},
    };
    for (const Case& c : cases) {
        d->DisplayMode = TFP320::ModeSetPoint;
        Set("S2", c.s2 ? "1" : "0", c.s2);
        std::vector<std::string> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            d->ShowValues();
            shown.push_back(d->Display1->Text());
            ClickDisplay1();
        }
        EXPECT_EQ(shown, c.shown) << "S2 " << c.s2;
    }
    // Hints name what is shown; a broken sensor shows "5nbr" instead of its value.
    Set("S2", "1", 1);
    // Both sensor bits are set here: 0x80 alone gives "5nb.1" and 0x40 alone gives "5nb.2" in the
    // alarm test. So modes 1 and 2 both show "5nbr", while mode 0 still shows the set point.
    Set("SW", ">00C0");
    const std::pair<int, const char*> modes[] = {
        {0, "Trenutno zadata temperatura"}, {1, "Izmerena temperatura - ulaz1"}, {2, "Izmerena temperatura - ulaz2"}};
    for (const auto& [mode, hint] : modes) {
        d->DisplayMode = mode;
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), mode == 0 ? "50.0" : "5nbr");
        EXPECT_EQ(d->Display1->toolTip().toStdString(), hint);
    }
    // Clicks between two ticks advance from the mode shown: once.
    d->DisplayMode = 0;
    d->ShowValues();
    // Two clicks without a tick between them move only from mode 0 to ModeInput1.
    ClickDisplay1();
    ClickDisplay1();
    EXPECT_EQ(d->DisplayMode, TFP320::ModeInput1);
}

TEST_F(FP320Test, AlarmLabelsAlternateWithTheNormalContent)
{
    // High and low alarm while idle: normal content, "LoAL", normal, "HiAL", ...
    Set("SW", ">0600");
    // 0x0600 sets both the low (0x0200) and the high (0x0400) bit. The labels then take turns on
    // alternate ticks, LoAL before HiAL, with the idle content between them.
    EXPECT_EQ(Display2Ticks(6), (std::vector<std::string>{"idLE", "LoAL", "idLE", "HiAL", "idLE", "LoAL"}));

    // Each alarm source and its label, against the running program's normal content.
    struct Case {
        const char* sw;
        int q;
        const char* label;
    };
    const Case cases[] =
        {
            {">0100", 0, "d_AL"},  {">0200", 0, "LoAL"},  {">0400", 0, "HiAL"},
            {">0000", 2, "HOLd"},  {">0000", 3, "Hb  "},  {">0000", 4, "PAU5"},
            {">0080", 0, "5nb.1"}, {">0040", 0, "5nb.2"}, {">0800", 0, nullptr},  // the latch bit alone is no label
        };
    for (const Case& c : cases) {
        // A new panel per case, set Online directly, so the first tick always shows normal content
        // ("17") and the second shows the label. Program states 2 to 4 raise a label with no alarm
        // bit at all. For ">0800", all three ticks show "17".
        d.reset(new TFP320(nullptr, 1, 1));
        d->State = DeviceCore::StateOnline;
        Set("SW", c.sw);
        Running(2, 3, c.q, 17);
        const std::string label = c.label ? c.label : "17";
        EXPECT_EQ(Display2Ticks(3), (std::vector<std::string>{"17", label, "17"})) << c.sw << " q " << c.q;
    }
}

TEST_F(FP320Test, ProgramStateAlarmsSurviveAnUnreadProgramStatus)
{
    Running(1, 2, 4);
    Display2Ticks(1);
    // The programmer reports idle but its status text is gone: the pause label stays.
    Set("PC", "0", 0);
    // Unlike the running case in the box test, PC is 0 here. So an empty PR raises no box, and the
    // pause label goes on alternating until PR is filed again.
    Set("PR", "");
    EXPECT_EQ(Display2Ticks(4), (std::vector<std::string>{"PAU5", "idLE", "PAU5", "idLE"}));
    // A status text read again decides afresh.
    Set("PR", ">0010");
    EXPECT_EQ(Display2Ticks(2), (std::vector<std::string>{"idLE", "idLE"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FP320Test, RunningProgramShowsNumberSegmentAndTime)
{
    // Segment m lights lamps 2 to m+2; above 3 none.
    const std::pair<int, const char*> segments[] = {
        {0, "01000"}, {1, "01100"}, {2, "01110"}, {3, "01111"}, {4, "00000"}};
    // The program is running (q 1) at program 6. Each m lights lamps 2 to m+2, and m 4 lights
    // none.
    for (const auto& [m, lamps] : segments) {
        Running(m, 6, 1, 25);
        d->ShowValues();
        EXPECT_EQ(Lamps(d->ProfileLamps), lamps) << "m " << m;
        EXPECT_EQ(d->Display3->Text(), "6");
        EXPECT_EQ(d->Display2->Text(), "25");
        EXPECT_EQ(d->Display2->toolTip(), "Vreme do kraja segmenta");
        EXPECT_EQ(d->ActiveProgram, 6);
        EXPECT_EQ(d->ProgramRunning, 1);
        d->ShowValues();  // the alternation has nothing to show: normal content again
    }
    // 7.9 minutes shows as "7": the time is truncated, not rounded.
    Set("TE", "7.9", 7.9f);
    d->ShowValues();
    EXPECT_EQ(d->Display2->Text(), "7");

    // Idle: the selected program, lamps off, the last running program kept for the main window.
    Idle();
    Set("PN", "4", 4);
    d->ShowValues();
    EXPECT_EQ(d->Display3->Text(), "4");
    EXPECT_EQ(d->Display2->Text(), "idLE");
    EXPECT_EQ(d->Display2->toolTip(), "Status programa");
    EXPECT_EQ(Lamps(d->ProfileLamps), "00000");
    EXPECT_EQ(d->ActiveProgram, 6);
    EXPECT_EQ(d->ProgramRunning, 0);
    EXPECT_EQ(d->ProcessNumber, 101);
}

TEST_F(FP320Test, PauseLampStaysLitUntilIdle)
{
    // State 4 (pause) lights only lamp 1. When segment 2 runs on after the pause, lamp 1 stays lit
    // beside segment lamps 2 to 4, giving "11110" instead of "01110". Only Idle turns all the
    // lamps off.
    Running(1, 2, 4);
    d->ShowValues();
    EXPECT_EQ(Lamps(d->ProfileLamps), "10000");
    d->ShowValues();  // "PAU5" tick: nothing else changes
    EXPECT_EQ(d->Display2->Text(), "PAU5");
    EXPECT_EQ(Lamps(d->ProfileLamps), "10000");
    Running(2, 2, 0);  // running on after the pause
    d->ShowValues();
    EXPECT_EQ(Lamps(d->ProfileLamps), "11110");
    Idle();
    d->ShowValues();
    EXPECT_EQ(Lamps(d->ProfileLamps), "00000");
}

TEST_F(FP320Test, OutputLampsFollowDigit1)
{
    // Only the first hex digit of SW counts. Its bits 8, 4 and 2 light lamps 1, 2 and 3; bit 1
    // lights none, and E lights all three.
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {">8000", {true, false, false}},  {">4000", {false, true, false}}, {">2000", {false, false, true}},
        {">1000", {false, false, false}}, {">E000", {true, true, true}},   {">0000", {false, false, false}}};
    for (const auto& [sw, on] : cases) {
        Set("SW", sw);
        d->ShowValues();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(d->OutputLamps[i]->IsOn(), on[i]) << sw << " lamp " << i + 1;
    }
}

TEST_F(FP320Test, UndecodableValuesShowABoxAndKeepThePlate)
{
    Running(1, 3, 0, 9);
    d->ShowValues();
    const std::string d1 = d->Display1->Text();

    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"short program status", [&] { Set("PR", ">01"); }},
        {"program status unread while running", [&] { Set("PR", ""); }},
        {"process number out of range", [&] { Set("PI", "1e12", 1e12f); }},
        {"segment time out of range", [&] { Set("TE", "1e30", 1e30f); }},
    };
    // Each case spoils one value, then changes SW to ">E600" and SP to 60, which would alter the
    // output lamps, display 1 and the label tick. Exactly one box, captioned "PRIKAZ 3201", must
    // appear, and the plate must keep the previous tick: the same display 1, "9" on display 2,
    // lamp 1 off and process number 101. The operator is cleared per case so the box count is per
    // case.
    for (const Case& c : cases) {
        ScriptedOperator::Instance().Clear();
        Running(1, 3, 0, 9);
        Set("PI", "101", 101);
        d->ShowValues();  // normal content: the next tick would be an alarm label
        c.spoil();
        Set("SW", ">E600");
        Set("SP", "60.0", 60);
        d->ShowValues();
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0].caption, "PRIKAZ 3201");
        EXPECT_FALSE(boxes()[0].text.empty());
        EXPECT_EQ(d->Display1->Text(), d1) << c.what;
        EXPECT_EQ(d->Display2->Text(), "9") << c.what;
        EXPECT_FALSE(d->OutputLamps[0]->IsOn()) << c.what;
        EXPECT_EQ(d->ProcessNumber, 101) << c.what;
        // Restores SP and SW, so the next case's normal tick shows the same plate.
        Set("SP", "50.0", 50);
        Set("SW", ">0000");
    }
    // The next tick decodes afresh.
    ScriptedOperator::Instance().Clear();
    Running(1, 3, 0, 9);
    Set("PI", "102", 102);
    // A clean tick after the spoilt ones raises no box and takes the new process number.
    d->ShowValues();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(d->ProcessNumber, 102);
}

TEST_F(FP320Test, ProgramCommandsAreOrdinaryWrites)
{
    // A read is queued first. Each program command then appears at QueueAt(0) right after its
    // call, so after three writes the read has moved to index 3.
    Bus().PushBack(BuildReadRequest(1, 1, "PV"));
    const Bytes start = BuildWriteRequest(1, 1, AddressOwn, "PC", "1");
    const Bytes stop = BuildWriteRequest(1, 1, AddressOwn, "PC", "0");
    const Bytes select = BuildWriteRequest(1, 1, AddressOwn, "PN", "5");
    d->StartProgram();
    EXPECT_EQ(Bus().QueueAt(0), start);
    d->StopProgram();
    EXPECT_EQ(Bus().QueueAt(0), stop);
    d->SelectProgram(5);
    EXPECT_EQ(Bus().QueueAt(0), select);
    EXPECT_EQ(Bus().QueueAt(3), BuildReadRequest(1, 1, "PV"));
    // The pending writes are kept in call order: the PC writes carry tag 24 and the PN write
    // carries tag 26.
    ASSERT_EQ(d->PendingWrites.size(), 3u);
    EXPECT_EQ(d->PendingWrites[0], Entry(start, 24));
    EXPECT_EQ(d->PendingWrites[1], Entry(stop, 24));
    EXPECT_EQ(d->PendingWrites[2], Entry(select, 26));
    const std::string wire(start.begin(), start.end());
    EXPECT_NE(wire.find("PC1"), std::string::npos) << "the value goes out as given, without decimals";
}

TEST_F(FP320Test, ResetAlarmaFollowsTheLatchAndClearsIt)
{
    // With ">0C04", the popup enables Reset alarma and checks the keyboard lock; with ">0400",
    // neither.
    Set("SW", ">0C04");
    d->PopupMenuPopup();
    EXPECT_TRUE(d->ResetAlarma->isEnabled());
    EXPECT_TRUE(d->ZakljucanaTastatura->isChecked());
    Set("SW", ">0400");
    d->PopupMenuPopup();
    EXPECT_FALSE(d->ResetAlarma->isEnabled());
    EXPECT_FALSE(d->ZakljucanaTastatura->isChecked());

    Set("SW", ">8C00");
    d->PopupMenuPopup();
    d->ResetAlarma->trigger();
    // The reset only records a mask and a pending flag. The write waits for the next poll.
    EXPECT_EQ(d->StatusClearMask[1], 8);
    EXPECT_TRUE(d->StatusWritePending);
    d->PollDevice();  // the idle pass writes the status word without the latch
    // The second digit of ">8C00" is C, which is 12; dropping 8 leaves 4. So the written word is
    // ">8400", and the output digit 8 is kept.
    EXPECT_EQ(Bus().QueueAt(0), BuildWriteRequest(1, 1, AddressOwn, "SW", ">8400"));
}

TEST_F(FP320Test, EditorRangesAndChoices)
{
    const int pc = d->IndexOf("PC");
    Set("PC", "0", 0);
    d->OpenParamEditor(pc);
    // The choices depend on the current PC: two while PC is 0 (item 1 is "RUN") and five while it
    // is 1 (item 4 is "PAUZA").
    EXPECT_EQ(d->VrednostCombo->count(), 2);
    EXPECT_EQ(d->VrednostCombo->itemText(1), "RUN");
    Set("PC", "1", 1);
    d->OpenParamEditor(pc);
    EXPECT_EQ(d->VrednostCombo->count(), 5);
    EXPECT_EQ(d->VrednostCombo->itemText(4), "PAUZA");

    struct Case {
        const char* param;
        float sn;
        float bh, bl;
        int decimals;
        int lo, hi;  // allowed positions
    };
    // The editor's limits sit one position beyond each allowed end. For example, BL with SN 6 and
    // BH 23.4 allows positions up to 234 at one decimal, so Maximum() is 235. BH's minimum is
    // likewise 234 − 1 = 233.
    const Case cases[] = {
        {"l1", 6, 0, 0, 1, -999, 5999},                                      // RTD: -99.9 .. 599.9
        {"l2", 0, 0, 0, 0, -200, 1000},                                      // thermocouple J
        {"HA", 3, 0, 0, 0, 0, 1600},                                         // decimals of its own row: 0
        {"LA", 8, 0, 0, 0, -999, 9999},    {"BL", 0, 500, 0, 0, -999, 500},  // upper limit from BH
        {"BL", 6, 23.4f, 0, 1, -999, 234},  // 23.4 in single precision is still 234 counts
        {"BH", 6, 0, 23.4f, 1, 234, 9999},  // lower limit from BL
        {"XP", 7, 0, 0, 0, 1, 9999},        // decimals 3 resolved, limits unscaled
        {"r1", 6, 0, 0, 2, 1, 9999},        // decimals 2 as given
    };
    for (const Case& c : cases) {
        Set("SN", std::to_string(static_cast<int>(c.sn)), c.sn);
        // BH and BL are filed with empty text; only their numeric values feed the limits.
        Set("BH", "", c.bh);
        Set("BL", "", c.bl);
        d->OpenParamEditor(d->IndexOf(c.param));
        EXPECT_EQ(d->EditDecimals, c.decimals) << c.param << " SN " << c.sn;
        EXPECT_EQ(d->VrednostParametra->Minimum(), c.lo - 1) << c.param << " SN " << c.sn;
        EXPECT_EQ(d->VrednostParametra->Maximum(), c.hi + 1) << c.param << " SN " << c.sn;
    }
}
