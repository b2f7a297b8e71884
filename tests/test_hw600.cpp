// The HW600 temperature and humidity indicator panel: its half-height plate, both identification
// codes, and the two values or the sensor fault on its displays.
#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QMenu>

#include <memory>

#include "devices/Display.h"
#include "devices/HW600.h"
#include "devices/ODioda.h"
#include "support/PanelKit.h"
#include "support/ScriptedOperator.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Each test starts with an online HW600 on a reset bus and operator. Its status word is clear and
// its two values are 23.4 and 65.2.
class HW600Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBusAndOperator();
        // The panel has no parent widget, so the unique_ptr is its only owner.
        d.reset(new THW600(nullptr, 2, 1));
        MakeOnline(*d);
        Set("SW", ">0000");
        Set("1PV", "23.4", 23.4f);
        Set("2PV", "65.2", 65.2f);
    }
    // Sets a parameter's reported text and number. The displays show the text as received.
    void Set(const std::string& mnemonic, const std::string& text, float value = 0)
    {
        SetReported(*d, mnemonic, text, value);
    }

    std::unique_ptr<THW600> d;
};

}  // namespace

TEST_F(HW600Test, FactoryBuildsTheHalfHeightPlate)
{
    // Factory ID 9 builds an HW600, whose TypeId is 10. The factory ID and the TypeId are
    // different numbers, so one cannot be used in place of the other.
    std::unique_ptr<TDeviceType> p(CreateDevicePanel(9, nullptr, 2, 3));
    auto* hw = dynamic_cast<THW600*>(p.get());
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(hw->TypeId, 10);
    EXPECT_EQ(hw->height(), 136);
    EXPECT_EQ(hw->CommLed->pos(), QPoint(26, 64));
    EXPECT_EQ(hw->Prozor->geometry(), QRect(36, 62, 160, 45));
    // Samples a pixel inside the frame: it is filled with the same colour as the display
    // background.
    EXPECT_EQ(hw->Prozor->grab().toImage().pixelColor(80, 20), BgrColor(0x000080));
    // The two displays sit side by side across the frame's 160-pixel width, 100 plus 60. Display2
    // is 9 pixels shorter than the frame.
    EXPECT_EQ(hw->Display1->geometry(), QRect(36, 62, 100, 45));
    EXPECT_EQ(hw->Display2->geometry(), QRect(136, 62, 60, 36));
    EXPECT_EQ(hw->Display1->DigitCount(), 4);
    EXPECT_EQ(hw->Display2->DigitCount(), 3);
    EXPECT_EQ(hw->Display1->BackgroundColor(), BgrColor(0x000080));
    EXPECT_EQ(hw->Display1->Text(), "ini");
    EXPECT_EQ(hw->Display2->Text(), "  ");
    EXPECT_FALSE(hw->PrmTable->isEnabled());
    // No commands of its own: the keyboard lock is all "Posebne funkcije" holds.
    EXPECT_EQ(hw->PosebneFunkcije->actions(), QList<QAction*>{hw->ZakljucanaTastatura});
}

TEST_F(HW600Test, AcceptsBothIdentificationCodes)
{
    // Only >0606 and >1606 are accepted. The RMV_Disp code >8606 and >2606 are rejected, and the
    // whole text must match, so an empty text or a trailing space fails.
    const std::pair<const char*, bool> cases[] = {{">0606", true},  {">1606", true}, {">8606", false},
                                                  {">2606", false}, {"", false},     {">0606 ", false}};
    for (const auto& [code, mine] : cases) {
        d->ValueTexts[0] = code;
        EXPECT_EQ(d->IsMyIdentity(), mine) << code;
    }
}

TEST_F(HW600Test, ShowsBothValuesOrTheSensorFault)
{
    struct Case {
        const char* sw;
        const char* d1;
        const char* d2;
    };
    // The fault appears for >0100, >0300 and >FF00 but not for >0200 or >FEFF, so only the low bit
    // of the second digit decides it: 1, 3 and F have it, 2 and E do not. On a fault, "5nb "
    // replaces the temperature and the humidity display goes blank.
    const Case cases[] = {
        {">0000", "23.4", "65.2"}, {">0100", "5nb ", "    "}, {">0200", "23.4", "65.2"}, {">0300", "5nb ", "    "},
        {">FF00", "5nb ", "    "}, {">FEFF", "23.4", "65.2"}, {"", "23.4", "65.2"},  // status word not read yet:
                                                                                     // nothing to decode
        {">0", "23.4", "65.2"},  // incomplete: its missing digits count as clear
    };
    for (const Case& c : cases) {
        Set("SW", c.sw);
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), c.d1) << c.sw;
        EXPECT_EQ(d->Display2->Text(), c.d2) << c.sw;
    }
    // Showing values while online has enabled the parameter table.
    EXPECT_TRUE(d->PrmTable->isEnabled());
    // The value texts as received, negative temperatures and full humidity included.
    Set("SW", ">0000");
    Set("1PV", "-12.5", -12.5f);
    Set("2PV", "100.0", 100);
    d->ShowValues();
    EXPECT_EQ(d->Display1->Text(), "-12.5");
    EXPECT_EQ(d->Display2->Text(), "100.0");
    // None of these values raised a message box.
    EXPECT_TRUE(ScriptedOperator::Instance().boxes.empty());
}

TEST_F(HW600Test, OutsideOnlineNothingChanges)
{
    // d has shown its values once while online, so each later pass in a non-online state must keep
    // "23.4" and "65.2" even with the fault code set.
    d->ShowValues();
    for (uint8_t state : {DeviceCore::StateInit, DeviceCore::StateScan, DeviceCore::StateOffline}) {
        // A fresh panel that was never online keeps its initial texts and a disabled table in each
        // of these states, even with a fault code among its value texts.
        std::unique_ptr<THW600> fresh(new THW600(nullptr, 2, 1));
        fresh->State = state;
        fresh->ValueTexts[1] = ">0100";
        fresh->ShowValues();
        EXPECT_EQ(fresh->Display1->Text(), "ini");
        EXPECT_EQ(fresh->Display2->Text(), "  ");
        EXPECT_FALSE(fresh->PrmTable->isEnabled());

        d->State = state;
        Set("SW", ">0100");
        d->ShowValues();
        EXPECT_EQ(d->Display1->Text(), "23.4") << "the last values stay";
        EXPECT_EQ(d->Display2->Text(), "65.2");
    }
    Bus().Clear();
}

TEST_F(HW600Test, MenusFollowTheCommonRules)
{
    // A 4 in the last digit marks the keyboard lock. The popup reads it again each time it opens,
    // so clearing the word unchecks the item.
    Set("SW", ">0004");
    d->PopupMenuPopup();
    EXPECT_TRUE(d->Konfiguracija->isEnabled());
    EXPECT_TRUE(d->PosebneFunkcije->isEnabled());
    EXPECT_TRUE(d->ZakljucanaTastatura->isChecked());
    Set("SW", ">0000");
    d->PopupMenuPopup();
    EXPECT_FALSE(d->ZakljucanaTastatura->isChecked());

    // Nothing can be edited: the guard names the parameter.
    d->OpenParamEditor(d->IndexOf("1PV"));
    ASSERT_EQ(ScriptedOperator::Instance().boxes.size(), 1u);
    EXPECT_EQ(ScriptedOperator::Instance().boxes[0].text, "Parametar \"Temperatura\"  se ne moze menjati");
    EXPECT_FALSE(d->EditorShown());
}
