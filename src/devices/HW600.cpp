/*
 * Drives the HW600 panel: a coloured frame from the plate's first window and two displays,
 * temperature above and relative humidity below. While Online, each tick shows both values, or a
 * sensor-fault text with the humidity display blanked.
 */
#include "devices/HW600.h"

#include <QFrame>

#include "devices/Display.h"

namespace tarvo {

THW600::THW600(QWidget* owner, uint8_t group, uint8_t unit) : TDeviceType(owner, group, unit, TypeOf(DeviceKind::HW600))
{
    const PlateLayout& plate = Plate();
    Prozor = new QFrame(Panel1);
    Prozor->setGeometry(plate.windows[0].rect);
    Prozor->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %1;").arg(BgrColor(0x000080).name()));
    Prozor->show();

    Display1 = PlaceDisplay(plate.displays[0].rect, "ini", "Temperatura");
    // Built here, not by PlaceDisplay, so the layout's digit count is set before the display is
    // placed.
    Display2 = new TDisplay(Panel1);
    Display2->SetDigitCount(plate.displays[1].digits);
    PlaceDisplay(plate.displays[1].rect, "  ", "Relativna vlaznost", Display2);
}

void THW600::ShowValues()
{
    if (State != StateOnline)
        return;
    TDeviceType::ShowValues();
    // Digit 2 bit 1 is the sensor fault.
    if (Bit(2, 1)) {  // sensor fault
        Display1->SetText("5nb ");
        Display2->SetText("    ");
    } else {
        Display1->SetText(TextOf("1PV"));
        Display2->SetText(TextOf("2PV"));
    }
}

}  // namespace tarvo
