// Front-plate layouts of the controller types as plain data: where each type's panel places its
// displays and lamps, and what its drawn plate shows around them. The panels, the drawn plates
// and the plate tool all read these; nothing else holds the coordinates.
//
// All positions are panel coordinates (the frame the device type places its widgets on); the
// picture itself sits at kPlateOffset, kPlateOffset in that frame and is the panel size less
// 2 x kPlateOffset in each direction (220 x 220 for a 236 x 236 panel).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

constexpr int kPlateOffset = 8;

enum class LabelSide { None, Left, Right, Below };

// A read-out the device type lays on the plate; `sample` is a typical text for previews.
struct PlateDisplay {
    QRect rect;
    int digits;
    bool green;
    bool dotMatrix;
    std::string sample;
};

// A lamp socket: top-left corner and diameter as the lamp widget is placed.
struct PlateLamp {
    QPoint pos;
    int size;
    std::string label;
    LabelSide side;
};

// Grounds of the read-outs, as RGB values.
constexpr uint32_t kPlateRed = 0x800000;
constexpr uint32_t kPlateGreen = 0x008000;

// A dark-framed window behind one or more displays, filled with the displays' ground colour.
struct PlateWindow {
    QRect rect;
    uint32_t fill;  // RGB
    int bezel;
    std::string label;  // printed in its lower-left corner (channel numbers)
};

// Printed text on the plate (units, value names), left edge and baseline.
struct PlateText {
    QPoint pos;
    std::string text;
};

struct PlateLayout {
    std::string model;
    int picture = -1;  // index in the type table's picture column; -1 when the type has none
    QSize panel{236, 236};
    QRect strip;     // the light strip at the top
    QRect nameRect;  // where the model name is printed
    QRect keys;      // the four front keys
    std::vector<PlateWindow> windows;
    std::vector<PlateDisplay> displays;
    std::vector<PlateLamp> lamps;  // the communication lamp first
    std::vector<PlateText> texts;
    std::vector<QPoint> profile;  // a program-profile line drawn under the lamps (FP320)

    QSize PlateSize() const { return panel - QSize(2 * kPlateOffset, 2 * kPlateOffset); }
    // The lamp with this label ("COM", "MAN", "1"), its index or -1, and its place.
    int LampIndex(const std::string& label) const;
    QPoint LampAt(const std::string& label) const;
    // The output lamps "1", "2", ... in order.
    std::vector<QPoint> OutputLamps() const;
};

// The layouts of every type that has a front plate, in picture order.
const std::vector<PlateLayout>& PlateLayouts();
// The layout of a model ("FP320", case-insensitive), or null.
const PlateLayout* FindPlateLayout(const std::string& model);
// The plain plate of a model with no layout of its own: its name and one window.
PlateLayout PlainPlateLayout(const std::string& name);

}  // namespace tarvo
