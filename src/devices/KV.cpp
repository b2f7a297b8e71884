#include "devices/KV.h"

#include <QAction>

#include <cmath>
#include <cstring>

#include "devices/Display.h"
#include "devices/ODioda.h"

namespace tarvo {

namespace {

// Output lamps follow status digit 1 from its highest bit down.
const int kLampBits[] = {8, 4, 2, 1};

}  // namespace

TKVRegulator::TKVRegulator(QWidget* owner, uint8_t group, uint8_t unit, DeviceKind kind)
    : TDeviceType(owner, group, unit, TypeOf(kind))
{
    Display1 = PlaceDisplay(Plate().displays[0].rect, "5CAn");
    Display2 = PlaceDisplay(Plate().displays[1].rect, "");
    OutputLamps = PlaceOutputLamps();
    // The parameter table opens from the popup while Online; the display tick leaves it alone.
    ParamMenuByPopupOnly();
}

void TKVRegulator::ShowValues()
{
    switch (State) {
        case StateOnline:
            ShowOnline();
            break;
        case StateOffline:
            ShowState("OFF ", "linE");
            break;
        case StateInit:
            ShowState("init", "    ");
            break;
        default:
            ShowState("5CAn", "    ");
            break;
    }
}

void TKVRegulator::ShowOnline()
{
    Display1->SetText(Bit(3, 8) ? "5nbr" : TextOf("1PV"));  // temperature sensor break
    Display2->SetText(Bit(3, 4) ? "5nbr" : TextOf("2PV"));  // humidity sensor break
    ShowOutputLamps(OutputLamps, {std::begin(kLampBits), std::end(kLampBits)});
}

void TKVRegulator::ShowState(const char* upper, const char* lower)
{
    // The lamps keep what they showed last.
    Display1->SetText(upper);
    Display2->SetText(lower);
}

TKV710::TKV710(QWidget* owner, uint8_t group, uint8_t unit) : TKVRegulator(owner, group, unit, DeviceKind::KV710)
{
    UkljucenIzlaz3 = AddCommand(QStringLiteral("Ukljucen IZLAZ3"), [this] { UkljucenIzlaz3Click(); });
    UkljucenIzlaz3->setCheckable(true);
}

void TKV710::UpdateMenus()
{
    TKVRegulator::UpdateMenus();
    // Output 3 can be switched by hand only while it belongs to no loop ("IN" is "OFF").
    UkljucenIzlaz3->setEnabled(State == StateOnline && std::trunc(ValueOf("IN")) == 2);
    UkljucenIzlaz3->setChecked(Bit(1, 2));
}

void TKV710::UkljucenIzlaz3Click() { ToggleStatusBit(UkljucenIzlaz3, 1, 2); }

TKV720::TKV720(QWidget* owner, uint8_t group, uint8_t unit) : TKVRegulator(owner, group, unit, DeviceKind::KV720) {}

}  // namespace tarvo
