/*
 * Drives the GR220 panel. The constructor places two displays, the output lamps and lamps A and B
 * from the plate layout, then adds the new-cycle command. On each display tick outside Online,
 * display 1 reads "init". While Online, the tick shows the parameter table, input 1, the status
 * lamps, the output lamps and, on display 2, alarm labels taking turns with input 2. Alarm state
 * from status digits 2 and 3 is packed into label bits, which the display, the menu and
 * AlarmActive all read.
 */
#include "devices/GR220.h"

#include <QAction>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/Display.h"
#include "devices/ODioda.h"

namespace tarvo {

// Indexed by label bit, so the order must follow the enum: HoldBack1, HoldBack2, CycleEnded.
const std::vector<const char*> TGR220::AlarmLabels = {"Hb1 ", "Hb2 ", "t.OFF"};

TGR220::TGR220(QWidget* owner, uint8_t group, uint8_t unit)
    : TDeviceType(owner, group, unit, TypeOf(DeviceKind::GR220)), alarms_(AlarmLabels)
{
    BuildWidgets();
    StartNovogCiklusa = AddCommand(QStringLiteral("Start novog ciklusa"), [this] { StartNovogCiklusaClick(); });
}

void TGR220::BuildWidgets()
{
    const PlateLayout& plate = Plate();
    Display1 = PlaceDisplay(plate.displays[0].rect, "init", "Izmerena vrednost na ulazu 1");
    Display2 = PlaceDisplay(plate.displays[1].rect, "", "Izmerena vrednost na ulazu 2");
    OutputLamps = PlaceOutputLamps();
    StatusLampA = PlaceLamp(plate.LampAt("A"), SmallBlueLamp());
    StatusLampB = PlaceLamp(plate.LampAt("B"), SmallBlueLamp());
}

void TGR220::ShowValues()
{
    if (State != StateOnline) {
        Display1->SetText("init");
        return;
    }
    ShowOnline();
}

void TGR220::ShowOnline()
{
    TDeviceType::ShowValues();                              // the parameter table
    Display1->SetText(Bit(3, 8) ? "5nbr" : TextOf("1PV"));  // input 1 sensor break
    StatusLampA->Switch(Bit(2, 2) || Bit(1, 1));
    StatusLampB->Switch(Bit(2, 1));
    if (const char* label = alarms_.Next(AlarmBits()))
        Display2->SetText(label);
    else
        Display2->SetText(Bit(3, 4) ? "5nbr" : TextOf("2PV"));  // input 2 sensor break
    ShowOutputLamps({OutputLamps.begin(), OutputLamps.end()}, {8, 4, 2});
}

unsigned TGR220::AlarmBits() const
{
    unsigned bits = 0;
    // Example: digit 3 bit 1 alone gives 4 (CycleEnded), which selects "t.OFF".
    if (Bit(2, 8))
        bits |= HoldBack1;
    if (Bit(2, 4))
        bits |= HoldBack2;
    if (Bit(3, 1))
        bits |= CycleEnded;
    return bits;
}

void TGR220::UpdateMenus()
{
    TDeviceType::UpdateMenus();
    // The command needs the end-of-cycle bit among the bits alarms_ holds, so it stays disabled
    // while the cycle runs.
    StartNovogCiklusa->setEnabled(State == StateOnline && (alarms_.Bits() & CycleEnded) != 0);
}

// Clears the same status bit that AlarmBits maps to CycleEnded.
void TGR220::StartNovogCiklusaClick() { ClearStatusBits(3, 1); }

// Counts only the hold-back bits, so an ended cycle shows its label but is not an alarm.
bool TGR220::AlarmActive() const { return Decodable() && (AlarmBits() & (HoldBack1 | HoldBack2)) != 0; }

}  // namespace tarvo
