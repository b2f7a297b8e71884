// The device panel frame and the type framework: address label, popup menu, the parameter
// menus and editor with their ranges, status-word commands and alarm-label alternation.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "devices/DeviceType.h"
#include "devices/ODioda.h"
#include "support/PanelKit.h"
#include "support/ScriptedOperator.h"
#include "widgets/UpDown.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Every test starts from ResetBusAndOperator; the checks below read the bus queue from position 0
// and expect the operator's boxes to hold only what the test itself caused.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBusAndOperator(); }
    // A GR310 panel made Online with some values.
    std::unique_ptr<TDeviceType> MakeOnline(int idTip = 5)
    {
        // Group 1, unit 2 with no parent widget. Construction queues the identification read, yet
        // later tests still find their write at QueueAt(0), so writes go ahead of it.
        std::unique_ptr<TDeviceType> d(CreateDevicePanel(idTip, nullptr, 1, 2));
        // State is set directly, skipping Scan and Init, so menus and editors act as Online
        // without any bus traffic.
        d->State = DeviceCore::StateOnline;
        // Index 1 holds the status word (the keyboard-lock test reads it there). A complete
        // four-digit word is given because a short one makes status writes wait for a full read.
        d->ValueTexts[1] = ">0000";
        return d;
    }
    // Stores the mnemonic's number and its text as reported. Captions show the text as given, so "
    // 23.4" keeps its leading space in the PV caption.
    void SetValue(TDeviceType& d, const std::string& mnemonic, float v, const std::string& text)
    {
        SetReported(d, mnemonic, text, v);
    }
    // The messages the scripted operator recorded, used to check that none or exactly one was
    // shown.
    const std::vector<test::Box>& boxes() { return ScriptedOperator::Instance().boxes; }
};

}  // namespace

TEST_F(PanelTest, ConstructionShowsAddressScanAndQueuesIdentificationFirst)
{
    // Traffic already queued before the panel exists, so the check at 740 proves the
    // identification read is put at the head, not the back.
    Bus().PushBack(BuildReadRequest(5, 5, "PV"));
    std::unique_ptr<TDeviceType> d(CreateDevicePanel(1, nullptr, 1, 2));  // KV710
    EXPECT_EQ(d->AddressLb->text(), "adr:12");
    EXPECT_EQ(d->GreskaLb->text(), "SCAN");
    EXPECT_FALSE(d->GreskaLb->isHidden());
    EXPECT_EQ(d->TypeId, 9);
    EXPECT_EQ(Bus().QueueAt(0), BuildReadRequest(1, 2, "II"));
    EXPECT_EQ(d->size(), QSize(236, 236));
    // The front-plate image must be loaded for the type.
    EXPECT_FALSE(d->Image1->pixmap().isNull());
    // A shorter front plate makes a shorter panel.
    std::unique_ptr<TDeviceType> lx(CreateDevicePanel(0, nullptr, 0, 1));
    // The panel with ID 0 has a shorter front plate, so it is 116 high, not 236, and the comm LED
    // moves with it.
    EXPECT_EQ(lx->height(), 116);
    EXPECT_EQ(lx->CommLed->pos(), QPoint(54, 20));
    // An ID with no type gives a null pointer rather than a panel, so callers must check the
    // result.
    EXPECT_EQ(CreateDevicePanel(13, nullptr, 0, 1), nullptr);
}

TEST_F(PanelTest, IdentityOfEveryType)
{
    for (const DeviceTypeInfo* info : AllTypes()) {
        std::unique_ptr<TDeviceType> d(CreateDevicePanel(info->ID_Tip, nullptr, 0, 1));
        for (const DeviceTypeInfo* other : AllTypes()) {
            // Each type is given every type's first code in turn; only its own may match.
            d->ValueTexts[0] = other->IdentCodes[0];
            EXPECT_EQ(d->IsMyIdentity(), other == info) << info->Model << " given " << other->IdentCodes[0];
        }
        // The first four characters of a type's own code are not enough: the whole code must
        // match.
        d->ValueTexts[0] = std::string(info->IdentCodes[0]).substr(0, 4);
        EXPECT_FALSE(d->IsMyIdentity());
    }
    std::unique_ptr<TDeviceType> hw(CreateDevicePanel(9, nullptr, 0, 1));
    // The panel with ID 9 also accepts this second code.
    hw->ValueTexts[0] = ">1606";
    EXPECT_TRUE(hw->IsMyIdentity());
}

TEST_F(PanelTest, PopupEnablesMenusOnlyOnlineAndShowsKeyboardLock)
{
    auto d = MakeOnline();
    // In Scan the three menus are disabled, even on a panel that was Online.
    d->State = DeviceCore::StateScan;
    d->PopupMenuPopup();
    EXPECT_FALSE(d->PrmTable->isEnabled());
    EXPECT_FALSE(d->Konfiguracija->isEnabled());
    EXPECT_FALSE(d->PosebneFunkcije->isEnabled());
    d->State = DeviceCore::StateOnline;
    // The lock is shown from the last hex digit of the status word: 4 there marks it.
    d->ValueTexts[1] = ">0004";
    d->PopupMenuPopup();
    EXPECT_TRUE(d->PrmTable->isEnabled());
    EXPECT_TRUE(d->Konfiguracija->isEnabled());
    EXPECT_TRUE(d->PosebneFunkcije->isEnabled());
    EXPECT_TRUE(d->ZakljucanaTastatura->isChecked());
    d->ValueTexts[1] = ">0000";
    d->PopupMenuPopup();
    EXPECT_FALSE(d->ZakljucanaTastatura->isChecked());

    // Ticking the lock twice before the next pass asks for both; clearing then wins.
    d->ZakljucanaTastatura->trigger();
    // The first trigger asks to set bit 4 and the second asks to clear it, so both masks hold 4 in
    // entry 3, the rightmost digit. The core tests show clearing wins at the next pass.
    d->ZakljucanaTastatura->trigger();
    EXPECT_EQ(d->StatusSetMask[3], 4);
    EXPECT_EQ(d->StatusClearMask[3], 4);
    EXPECT_TRUE(d->StatusWritePending);
}

TEST_F(PanelTest, ParamMenusFollowGroupsAndCaptionsShowValues)
{
    // FP320 has its own parameter table, so this test does not use the GR310 default.
    auto d = MakeOnline(3);  // FP320 table: seven groups, "PC" with choices
    const auto groups = d->PrmTable->actions();
    ASSERT_EQ(groups.size(), 7);
    EXPECT_EQ(groups[3]->text(), "Program");
    const int pc = d->IndexOf("PC");
    // PC can be edited and is enabled; PV is measured only and stays disabled.
    EXPECT_TRUE(d->ParamItem(pc)->isEnabled());
    EXPECT_FALSE(d->ParamItem(d->IndexOf("PV"))->isEnabled());
    EXPECT_EQ(d->ParamItem(pc)->parent(), groups[3]->menu());
    // PC's value 2 selects the choice text "HOLD" for its caption instead of the number.
    SetValue(*d, "PC", 2, "2");
    SetValue(*d, "PR", 0, ">0012");
    SetValue(*d, "PV", 23.4f, " 23.4");
    d->RefreshParamCaptions();
    EXPECT_EQ(d->ParamItem(pc)->text(), "Status programatora: HOLD");
    EXPECT_EQ(d->ParamItem(d->IndexOf("PV"))->text(), "Izmerena vrednost 1:  23.4");

    // ShowValues enables the menu only Online.
    d->PrmTable->setEnabled(false);
    // In Init ShowValues leaves the menu disabled; only Online enables it.
    d->State = DeviceCore::StateInit;
    d->ShowValues();
    EXPECT_FALSE(d->PrmTable->isEnabled());
    d->State = DeviceCore::StateOnline;
    d->ShowValues();
    EXPECT_TRUE(d->PrmTable->isEnabled());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PanelTest, ChoiceEditorAndReadOnlyGuard)
{
    auto d = MakeOnline();
    const int ct = d->IndexOf("CT");  // GR310: "PID" / "Prog" / "ON/OFF"
    SetValue(*d, "CT", 1, "1");
    // The height is taken first so the editor's growth can be measured.
    const int h = d->height();
    d->OpenParamEditor(ct);
    EXPECT_TRUE(d->EditorShown());
    // Opening the editor adds 76 pixels. The check at 836 shows a second open does not add them
    // again.
    EXPECT_EQ(d->height(), h + 76);
    EXPECT_EQ(d->VrednostCombo->count(), 3);
    // For a parameter with choices, the combo's index is the current number, and the up-down
    // editor is hidden.
    EXPECT_EQ(d->VrednostCombo->currentIndex(), 1);
    EXPECT_FALSE(d->VrednostCombo->isHidden());
    EXPECT_TRUE(d->VrednostParametra->isHidden());
    EXPECT_EQ(d->ImeParametra->text(), "Tip upravljanja");
    d->OpenParamEditor(ct);  // opening again does not grow the panel twice
    EXPECT_EQ(d->height(), h + 76);
    d->VrednostComboChange(2);
    d->PostaviBtnClick();
    // The choice index goes out as a number with one decimal, "2.0". Applying it closes the editor
    // and returns the panel to its old height.
    EXPECT_EQ(Bus().QueueAt(0), BuildWriteRequest(1, 2, AddressOwn, "CT", "2.0"));
    EXPECT_EQ(d->height(), h);
    EXPECT_FALSE(d->EditorShown());

    // Index 0 is the identification, which is read-only: only the message box appears, and no
    // editor opens.
    d->OpenParamEditor(0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Parametar \"Tip uredjaja\"  se ne moze menjati");
    EXPECT_FALSE(d->EditorShown());
}

TEST_F(PanelTest, NumberEditorKeepsPositionsInsideTheRange)
{
    auto d = MakeOnline();
    // Limits -999..9999 with one decimal: positions -999..9999, values -99.9..999.9.
    SetValue(*d, "PV", 23.4f, "23.4");
    d->OpenNumberEditor(d->IndexOf("PV"), 1, -999, 9999);
    TUpDown* ud = d->VrednostParametra;
    // Limits are in counts. The up-down range is one wider at each end (-1000..10000), and
    // Changing clamps back inside, so 10000 becomes 9999, shown as 999.9.
    EXPECT_EQ(ud->Minimum(), -1000);
    EXPECT_EQ(ud->Maximum(), 10000);
    // 23.4f times 10 is 233.99999..., so plain truncation would give 233. TruncCounts snaps it to
    // 234.
    EXPECT_EQ(ud->Position(), 234);  // 23.4 held in single precision is still 234 counts
    EXPECT_EQ(d->VrednostEdit->text(), "23.4");
    d->VrednostParametraChanging(10000);
    EXPECT_EQ(ud->Position(), 9999);
    EXPECT_FLOAT_EQ(d->EditValue, 999.9f);
    EXPECT_EQ(d->VrednostEdit->text(), "999.9");
    d->VrednostParametraChanging(-5000);
    EXPECT_EQ(ud->Position(), -999);
    EXPECT_EQ(d->VrednostEdit->text(), "-99.9");

    // Dragging upwards raises the value one step per pixel.
    d->VrednostParametraChanging(100);
    d->VrednostParametraMouseDown(300);
    // The pointer moves from 300 to 290, 10 pixels up, so 100 counts become 110, shown as 11.0.
    d->VrednostParametraMouseMove(290);
    EXPECT_EQ(ud->Position(), 110);
    EXPECT_EQ(d->VrednostEdit->text(), "11.0");
    d->VrednostParametraMouseUp();
    EXPECT_FALSE(d->Dragging);

    // A range that does not fit sixteen bits is cut, never wrapped.
    d->OpenNumberEditor(d->IndexOf("PV"), 3, -999, 9999);
    EXPECT_EQ(ud->Minimum(), -1000);
    // With three decimals the range is the same, so it depends on the count limits alone.
    EXPECT_EQ(ud->Maximum(), 10000);
    d->OpenNumberEditor(d->IndexOf("PV"), 1, -99999, 99999);
    EXPECT_EQ(ud->Minimum(), -32768);
    EXPECT_EQ(ud->Maximum(), 32767);
    d->VrednostParametraChanging(40000);
    // The range is cut to sixteen bits, and 40000 ends one below the maximum, as 10000 ended at
    // 9999.
    EXPECT_EQ(ud->Position(), 32766);

    // Numbers go out with one decimal whatever the editor's decimals.
    SetValue(*d, "OP", 25, "25");
    d->OpenParamEditor(d->IndexOf("OP"));
    // OP takes limits of 0..100 counts with no decimals, so the up-down spans -1..101 and the text
    // is "25".
    EXPECT_EQ(ud->Minimum(), -1);
    EXPECT_EQ(ud->Maximum(), 101);
    EXPECT_EQ(d->VrednostEdit->text(), "25");
    d->CheckBoxGrupi->setChecked(true);
    d->CheckBoxMrezi->setChecked(true);
    d->PostaviBtnClick();
    // With both boxes ticked, a single write goes out, addressed to the network. It leaves no
    // pending entry, as only writes to the device's own address wait for an answer.
    EXPECT_EQ(Bus().QueueAt(0), BuildWriteRequest(1, 2, AddressNetwork, "OP", "25.0"));
    EXPECT_TRUE(d->PendingWrites.empty());
}

TEST_F(PanelTest, EditFormats)
{
    EXPECT_EQ(FormatEditValue(25, 0), "25");
    EXPECT_EQ(FormatEditValue(25, 1), "25.0");
    EXPECT_EQ(FormatEditValue(-1.5, 2), "-1.50");
    EXPECT_EQ(FormatEditValue(0.125, 3), "0.125");
    EXPECT_EQ(FormatEditValue(-0.01, 1), "0.0");
    // Four decimals are not supported: the result is a null string.
    EXPECT_TRUE(FormatEditValue(1, 4).isNull());
    EXPECT_EQ(TruncCounts(233.99999), 234);
    // Values within a tiny distance of an integer snap to it. Otherwise the fraction is dropped
    // toward zero, so 200.5 gives 200 and -200.5 gives -200.
    EXPECT_EQ(TruncCounts(200.5), 200);
    EXPECT_EQ(TruncCounts(-233.99999), -234);
    EXPECT_EQ(TruncCounts(-200.5), -200);
}

TEST_F(PanelTest, AlarmLabelsTakeTurnsWithNormalContent)
{
    // Label i belongs to bit i, so 0b0110 selects LoAL and HiAL.
    AlarmAlternation alt({"d_AL", "LoAL", "HiAL", "__Al"});
    auto run = [&](unsigned bits, int ticks) {
        std::vector<std::string> shown;
        for (int i = 0; i < ticks; ++i) {
            // A null label means the normal content is shown on that tick.
            const char* label = alt.Next(bits);
            shown.push_back(label ? label : "value");
        }
        return shown;
    };
    // The first tick shows the normal content; two alarms take turns.
    EXPECT_EQ(run(0b0110, 6), (std::vector<std::string>{"value", "LoAL", "value", "HiAL", "value", "LoAL"}));
    // No alarm: only the normal content.
    EXPECT_EQ(run(0, 3), (std::vector<std::string>{"value", "value", "value"}));
    // One alarm blinks; the index wraps past the last label.
    EXPECT_EQ(run(0b1000, 4), (std::vector<std::string>{"__Al", "value", "__Al", "value"}));
    // alt keeps its turn across calls. The previous run ended on normal content, so this run opens
    // with an alarm label.
    EXPECT_EQ(run(0b0001, 2), (std::vector<std::string>{"d_AL", "value"}));
}

TEST_F(PanelTest, StatusCommandsAndLamps)
{
    auto d = MakeOnline();
    QAction item(QStringLiteral("Ukljucen IZLAZ2"));
    item.setCheckable(true);
    item.setChecked(true);
    // The flag is cleared first, so the check at 945 proves the toggle set it.
    d->StatusWritePending = false;
    // A marked toggle is unmarked and its bit goes to the clear mask.
    d->ToggleStatusBit(&item, 1, 2);
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(d->StatusClearMask[0], 2);
    EXPECT_TRUE(d->StatusWritePending);

    TOutDioda a(nullptr), b(nullptr), c(nullptr);
    d->ValueTexts[1] = ">4000";
    // With status >4000 only the lamp given mask 4 lights. Masks 8 and 2 find their bits clear in
    // that word.
    d->ShowOutputLamps({&a, &b, &c}, {8, 4, 2});
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(c.IsOn());
}
