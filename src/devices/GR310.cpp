/*
 * One class drives the GR310, GR310S and GR210 panels. Each model's constructor passes a traits
 * record that decides which optional commands exist, whether digit 2 bit 8 gates the alarm bits,
 * and which parameter enables the output-2 command. The constructor builds widgets and then
 * commands. ShowValues refreshes the plate on each Online tick, and UpdateMenus sets command
 * states when the popup opens on an Online panel. The alarm label bits feed the display
 * alternation, AlarmActive and nothing else.
 */
#include "devices/GR310.h"

#include <QAction>
#include <QFrame>

#include <cmath>
#include <string>

#include "devices/Display.h"
#include "devices/ODioda.h"

namespace tarvo {

namespace {

// Namespace-scope records: traits_ only refers to them, so each must outlive every panel.
const RegulatorTraits kGR310{DeviceKind::GR310, true, true, "O2", 8};
// A null output2Function means UkljucenIzlaz2 is never built and stays null.
const RegulatorTraits kGR310S{DeviceKind::GR310S, false, true, nullptr, 0};
// "2FO" offers choices up to 2 only: the command is enabled only when the controller itself
// reports 3.
const RegulatorTraits kGR210{DeviceKind::GR210, true, false, "2FO", 3};

}  // namespace

// Indexed by label bit: 0 difference, 1 low, 2 high, 3 the bare alarm flag.
const std::vector<const char*> TGRRegulator::AlarmLabels = {"d_AL", "LoAL", "HiAL", "__Al"};

TGRRegulator::TGRRegulator(QWidget* owner, uint8_t group, uint8_t unit, const RegulatorTraits& traits)
    : TDeviceType(owner, group, unit, TypeOf(traits.kind)), traits_(traits), alarms_(AlarmLabels)
{
    BuildWidgets();
    BuildCommands();
}

TGR310::TGR310(QWidget* owner, uint8_t group, uint8_t unit) : TGRRegulator(owner, group, unit, kGR310) {}

TGR310S::TGR310S(QWidget* owner, uint8_t group, uint8_t unit) : TGRRegulator(owner, group, unit, kGR310S) {}

TGR210::TGR210(QWidget* owner, uint8_t group, uint8_t unit) : TGRRegulator(owner, group, unit, kGR210) {}

void TGRRegulator::BuildWidgets()
{
    const PlateLayout& plate = Plate();
    Display1 = PlaceDisplay(plate.displays[0].rect, "init", "Izmerena vrednost");
    Display2 = PlaceDisplay(plate.displays[1].rect, "", "Zadata vrednost");
    OutputLamps = PlaceOutputLamps();
    ManualLamp = PlaceLamp(plate.LampAt("MAN"), SmallBlueLamp());
    StatusLamp = PlaceLamp(plate.LampAt("ST"), SmallBlueLamp());
}

void TGRRegulator::BuildCommands()
{
    ResetAlarma = AddCommand(QStringLiteral("Reset alarma"), [this] { ResetAlarmaClick(); });
    // Commands of features a model lacks stay nullptr, and UpdateMenus tests for that.
    if (traits_.manualMode) {
        RucniRezim = AddCommand(QStringLiteral("Rucni rezim"), [this] { RucniRezimClick(); });
        RucniRezim->setCheckable(true);
    }
    if (traits_.output2Function) {
        UkljucenIzlaz2 = AddCommand(QStringLiteral("Ukljucen IZLAZ2"), [this] { UkljucenIzlaz2Click(); });
        UkljucenIzlaz2->setCheckable(true);
    }
}

unsigned TGRRegulator::AlarmBits() const
{
    // Digit 2 bits 1, 2 and 4 are the difference, low and high alarm: label bits 0, 1 and 2.
    const unsigned causes = static_cast<unsigned>(Digit(2)) & 0x07;
    // GR310S: digit 2 = 0x4 gives 4 (high alarm) whatever bit 8 says.
    if (!traits_.alarmFlagGates)
        return causes;
    // Gated models: with the flag clear, cause bits are ignored; digit 2 = 0x4 gives 0.
    if (!Bit(2, 8))
        return 0;
    // Digit 2 = 0x8 gives 8, label "__Al"; digit 2 = 0xC gives 4, label "HiAL".
    return causes ? causes : 1u << 3;
}

void TGRRegulator::ShowValues()
{
    if (State != StateOnline)
        return;  // the plate keeps what it last showed
    TDeviceType::ShowValues();
    // Digit 1 bit 8 is the sensor break.
    Display1->SetText(Bit(1, 8) ? "5nbr" : TextOf("PV"));
    Display1->SetHint("Izmerena temperatura");
    // Output lamps 1 to 3 follow digit 1 bits 4, 2 and 1.
    ShowOutputLamps({OutputLamps.begin(), OutputLamps.end()}, {4, 2, 1});
    // GR210 never shows the output level and never switches the manual lamp.
    const bool manual = traits_.manualMode && Bit(3, 8);
    if (traits_.manualMode)
        ManualLamp->Switch(manual);
    if (const char* label = alarms_.Next(AlarmBits()))
        Display2->SetText(label);
    else
        ShowLowerDisplay(manual);
}

void TGRRegulator::ShowLowerDisplay(bool manual)
{
    if (manual) {
        Display2->SetText(TextOf("OP"));
        Display2->SetHint("Trenutni nivo izlaza");
    } else {
        Display2->SetText(TextOf("SP"));
        Display2->SetHint("Trenutno zadata temperatura");
    }
}

void TGRRegulator::UpdateMenus()
{
    TDeviceType::UpdateMenus();
    // Enabled by the alarm flag, the bit ResetAlarmaClick clears.
    ResetAlarma->setEnabled(Bit(2, 8));
    if (UkljucenIzlaz2) {
        // The parameter is truncated before comparing; for example GR310 "O2" at 8.0 gives 8 == 8,
        // which enables the command.
        const bool remote = static_cast<int>(std::trunc(ValueOf(traits_.output2Function))) == traits_.output2Remote;
        UkljucenIzlaz2->setEnabled(State == StateOnline && remote);
        UkljucenIzlaz2->setChecked(Bit(1, 2));
    }
    if (RucniRezim) {
        // With "MA" at zero the command is disabled and shows no check mark, even if digit 3 bit 8
        // is set.
        const bool allowed = std::trunc(ValueOf("MA")) != 0;
        RucniRezim->setEnabled(allowed);
        RucniRezim->setChecked(allowed && Bit(3, 8));
    }
}

void TGRRegulator::ResetAlarmaClick() { ClearStatusBits(2, 8); }

void TGRRegulator::RucniRezimClick() { ToggleStatusBit(RucniRezim, 3, 8); }

void TGRRegulator::UkljucenIzlaz2Click() { ToggleStatusBit(UkljucenIzlaz2, 1, 2); }

// For gated models any flag counts, since an uncaused flag yields bit 3.
bool TGRRegulator::AlarmActive() const { return Decodable() && AlarmBits() != 0; }

}  // namespace tarvo
