/*
 * Builds the front-panel layouts for the known models. Helpers assemble a PlateLayout from a tall
 * or compact base and add display windows, read-outs, lamps and text labels, and BuildLayouts
 * collects one layout per model name. PlateLayouts builds that list once and returns the same
 * vector afterwards, so pointers from FindPlateLayout stay valid for the rest of the run.
 * FindPlateLayout resolves the name through TypeByModel before matching. PlainPlateLayout makes a
 * bare single-window plate under any name. The lamp queries locate lamps by their label text.
 */
#include "tables/PlateLayout.h"

#include <initializer_list>

#include "tables/TypeTable.h"

namespace tarvo {

namespace {

// Layout pieces shared by the plates.

PlateLamp CommLamp(int x, int y, LabelSide side = LabelSide::Left) { return {{x, y}, 8, "COM", side}; }

// A row of output lamps numbered 1, 2, ... with "OUT" printed before the first.
void AddOutputRow(PlateLayout& l, std::initializer_list<int> lefts, int top)
{
    // Labels start at "1" and rise by one per position; OutputLamps depends on this to find the
    // row.
    int n = 1;
    for (int x : lefts)
        l.lamps.push_back({{x, top}, 10, std::to_string(n++), LabelSide::Right});
    // lefts must not be empty, since its first element is read. The "OUT" text sits 24 px left of
    // and 8 px below the first lamp, e.g. (62, 106) for a first x of 86 and top 98.
    l.texts.push_back({{*lefts.begin() - 24, top + 8}, "OUT"});
}

void AddDisplay(PlateLayout& l, QRect r, int digits, bool green, std::string sample, bool dotMatrix = false)
{
    l.displays.push_back({r, digits, green, dotMatrix, std::move(sample)});
}

// A full-height plate with the strip on top and the keys near the bottom.
PlateLayout TallPlate(const std::string& model, int picture)
{
    PlateLayout l;
    l.model = model;
    l.picture = picture;
    l.strip = {8, 8, 220, 30};
    l.nameRect = {8, 21, 220, 17};
    l.keys = {40, 172, 156, 22};
    return l;
}

// KV710, KV720, GR220, GR310 family and CQ50: two red read-outs with a lamp row between.
PlateLayout TwoDisplayPlate(const std::string& model, int picture, const char* sample1, const char* sample2,
                            const char* name1, const char* name2)
{
    PlateLayout l = TallPlate(model, picture);
    // The two 129 x 41 windows leave a 14 px gap (y 96 to 110). The 10 px output lamps that
    // callers add at y 98 fit inside it.
    const QRect upper(56, 55, 129, 41), lower(56, 110, 129, 41);
    l.windows = {{upper, kPlateRed, 3, ""}, {lower, kPlateRed, 3, ""}};
    AddDisplay(l, upper, 4, false, sample1);
    AddDisplay(l, lower, 4, false, sample2);
    l.lamps.push_back(CommLamp(46, 45));
    // This assigns the texts rather than appending them. Output rows, whose "OUT" text is
    // appended, must therefore be added after this function returns, as every caller here does.
    l.texts = {{{190, 80}, name1}, {{190, 135}, name2}};
    return l;
}

// Compact plates (HW600, RMV_Disp, SVB, SVB16) carry small keys in the strip.
PlateLayout CompactPlate(const std::string& model, int picture, QSize panel, int stripHeight)
{
    PlateLayout l;
    l.model = model;
    l.picture = picture;
    l.panel = panel;
    // The strip spans the panel width minus kPlateOffset on each side.
    const int w = panel.width() - 2 * kPlateOffset;
    l.strip = {8, 8, w, stripHeight};
    // The keys start 62 px before the strip's right end and are 56 wide, so they stop 6 px inside
    // the strip.
    l.keys = {8 + w - 62, 23, 56, 12};
    // The name area ends at 8 + w - 66, 4 px left of the keys. Its bottom, 21 + stripHeight - 13,
    // lands exactly on the strip bottom, 8 + stripHeight.
    l.nameRect = {8, 21, w - 66, stripHeight - 13};
    return l;
}

void AddChannels(PlateLayout& l, int count, int pitchY, int top, QSize size, QRect display, int bezel)
{
    // Samples repeat every eight channels, so on SVB16 channel 9 shows "23.4" again.
    static const char* const samples[] = {"23.4", "24.1", "5nbr", "22.9", "init", "118.5", "-3.2", "25.0"};
    for (int c = 0; c < count; ++c) {
        // Channels fill columns of four, top to bottom, with columns 102 px apart. For example, c
        // = 5 is column 1, row 1, at x 118 and y top + pitchY, which is 86 on SVB.
        const QPoint at((c / 4) * 102 + 16, (c % 4) * pitchY + top);
        l.windows.push_back({QRect(at, size), kPlateRed, bezel, std::to_string(c + 1)});
        // display is given relative to the window's top-left corner and shifted to each channel's
        // position.
        AddDisplay(l, display.translated(at), 4, false, samples[c % 8]);
    }
}

std::vector<PlateLayout> BuildLayouts()
{
    std::vector<PlateLayout> all;

    {  // GR220: two inputs, three outputs, two status lamps
        PlateLayout l = TwoDisplayPlate("GR220", 0, "23.4", "Hb1 ", "IN1", "IN2");
        l.lamps.push_back({{76, 47}, 8, "B", LabelSide::Right});
        l.lamps.push_back({{140, 47}, 8, "A", LabelSide::Right});
        AddOutputRow(l, {86, 118, 150}, 98);
        all.push_back(l);
    }
    {  // FP320: green read-outs, program number, program profile
        PlateLayout l = TallPlate("FP320", 1);
        // FP320 moves the keys from y 172 to 184 and makes them 2 px shorter than the tall
        // default.
        l.keys = {40, 184, 156, 20};
        l.windows = {{{52, 52, 94, 32}, kPlateGreen, 3, ""}, {{74, 88, 72, 32}, kPlateGreen, 3, ""}};
        AddDisplay(l, {52, 52, 20, 32}, 1, true, "3");
        AddDisplay(l, {74, 52, 72, 32}, 4, true, "23.4");
        AddDisplay(l, {74, 88, 72, 32}, 4, true, "idLE");
        l.lamps.push_back(CommLamp(46, 45, LabelSide::None));
        // These lamps are labelled "OUT1" to "OUT3", not bare numbers, so OutputLamps returns no
        // points for FP320.
        for (int i = 0; i < 3; ++i)
            l.lamps.push_back({{171, 52 + 13 * i}, 10, "OUT" + std::to_string(i + 1), LabelSide::Right});
        const QPoint prof[] = {{47, 158}, {71, 143}, {108, 135}, {147, 127}, {175, 119}};
        for (int i = 0; i < 5; ++i)
            l.lamps.push_back({prof[i], 10, i == 0 ? "PAUSE" : "", LabelSide::Below});
        l.profile = {{20, 168}, {52, 163}, {76, 148}, {113, 140}, {152, 132}, {180, 124}, {218, 124}};
        l.texts = {{{20, 68}, "PRG"}, {{150, 112}, "TIME"}, {{20, 128}, "PROGRAM"}};
        all.push_back(l);
    }
    {  // KV710: temperature and humidity, three outputs
        PlateLayout l = TwoDisplayPlate("KV710", 2, "23.4", "65.2", "\u00B0C", "%rh");
        AddOutputRow(l, {86, 118, 150}, 98);
        all.push_back(l);
    }
    {  // CQ50: channel label above, channel value below, four alarm outputs
        PlateLayout l = TwoDisplayPlate("CQ50", 3, "ch 1", "23.4", "CH", "PV");
        AddOutputRow(l, {54, 86, 118, 150}, 98);
        all.push_back(l);
    }
    // Three separate layouts with picture 4, so each model name has its own entry to match.
    for (const char* model : {"GR310", "GR310S", "GR210"}) {  // one plate, three names
        PlateLayout l = TwoDisplayPlate(model, 4, "118.5", "HiAL", "PV", "SP");
        l.lamps.push_back({{78, 45}, 8, "ST", LabelSide::Right});
        l.lamps.push_back({{138, 45}, 8, "MAN", LabelSide::Right});
        AddOutputRow(l, {86, 118, 150}, 98);
        all.push_back(l);
    }
    {  // HW600: half height, one window with temperature and humidity
        PlateLayout l = CompactPlate("HW600", 5, {236, 136}, 30);
        l.windows = {{{36, 62, 160, 45}, kPlateRed, 3, ""}};
        AddDisplay(l, {36, 62, 100, 45}, 4, false, "23.4");
        AddDisplay(l, {136, 62, 60, 36}, 3, false, "65.2");
        l.lamps.push_back(CommLamp(26, 64, LabelSide::None));
        l.texts = {{{78, 122}, "\u00B0C"}, {{156, 122}, "%rh"}};
        all.push_back(l);
    }
    {  // LX410i: half height, one read-out and the alarm relay lamp
        PlateLayout l;
        l.model = "LX410i";
        l.picture = 6;
        l.panel = {236, 116};
        l.strip = {8, 8, 220, 10};
        l.nameRect = {16, 80, 84, 22};
        l.keys = {114, 82, 104, 20};
        l.windows = {{{68, 21, 130, 41}, kPlateRed, 3, ""}};
        AddDisplay(l, {68, 21, 130, 41}, 4, false, "23.4");
        l.lamps.push_back(CommLamp(54, 20));
        l.lamps.push_back({{158, 70}, 8, "AL", LabelSide::Right});
        all.push_back(l);
    }
    {  // SVB: eight channel windows
        PlateLayout l = CompactPlate("SVB", 8, {236, 236}, 29);
        // Only the left edge moves, 12 px to the right; the right edge still ends 4 px before the
        // keys.
        l.nameRect.adjust(12, 0, 0, 0);
        l.lamps.push_back(CommLamp(10, 30, LabelSide::None));
        AddChannels(l, 8, 46, 40, {100, 44}, {25, 2, 73, 40}, 1);
        all.push_back(l);
    }
    {  // RMV_Disp: half height, one eight-character dot-matrix line
        PlateLayout l = CompactPlate("RMV_Disp", 9, {236, 136}, 30);
        l.windows = {{{28, 62, 182, 45}, kPlateRed, 3, ""}};
        AddDisplay(l, {28, 62, 182, 45}, 8, false, "12:45:30", true);
        l.lamps.push_back(CommLamp(20, 60, LabelSide::None));
        all.push_back(l);
    }
    {  // KV720: temperature and humidity, four outputs
        PlateLayout l = TwoDisplayPlate("KV720", 12, "23.4", "65.2", "\u00B0C", "%rh");
        AddOutputRow(l, {56, 87, 118, 149}, 98);
        all.push_back(l);
    }
    {  // SVB16: double width, sixteen channel windows
        PlateLayout l = CompactPlate("SVB16", -1, {440, 236}, 32);
        l.nameRect.adjust(24, 0, 0, 0);
        l.lamps.push_back(CommLamp(20, 32, LabelSide::None));
        AddChannels(l, 16, 44, 48, {100, 40}, {30, 3, 68, 32}, 2);
        all.push_back(l);
    }
    return all;
}

}  // namespace

const std::vector<PlateLayout>& PlateLayouts()
{
    // A function-local static, initialised once on the first call, even if threads call
    // concurrently. It is never changed afterwards, so element addresses stay fixed.
    static const std::vector<PlateLayout> layouts = BuildLayouts();
    return layouts;
}

const PlateLayout* FindPlateLayout(const std::string& model)
{
    // Matching uses type->Model, not the argument. A name that TypeByModel does not resolve yields
    // nullptr even if it equals a layout's model.
    const DeviceTypeInfo* type = TypeByModel(model);  // the model names are the types'
    for (const PlateLayout& l : PlateLayouts())
        if (type && l.model == type->Model)
            return &l;
    // Also reached when the type is known but no layout carries its Model.
    return nullptr;
}

PlateLayout PlainPlateLayout(const std::string& name)
{
    PlateLayout l = TallPlate(name, -1);
    // Uses the same rectangle as the upper window of TwoDisplayPlate. It has no displays, lamps or
    // texts, so OutputLamps returns nothing and LampAt returns QPoint().
    l.windows = {{{56, 55, 129, 41}, kPlateRed, 3, ""}};
    return l;
}

// A linear search in insertion order: with duplicate labels the first lamp wins, and an absent
// label gives -1.
int PlateLayout::LampIndex(const std::string& label) const
{
    for (size_t i = 0; i < lamps.size(); ++i)
        if (lamps[i].label == label)
            return static_cast<int>(i);
    return -1;
}

QPoint PlateLayout::LampAt(const std::string& label) const
{
    const int i = LampIndex(label);
    // A missing label returns a default QPoint (0, 0), which cannot be told apart from a lamp
    // placed at the origin.
    return i < 0 ? QPoint() : lamps[static_cast<size_t>(i)].pos;
}

std::vector<QPoint> PlateLayout::OutputLamps() const
{
    std::vector<QPoint> out;
    // Counts up from "1" and stops at the first missing number. GR220 yields three points, CQ50
    // and KV720 four, and a row with no "2" would stop after lamp 1.
    for (int n = 1; LampIndex(std::to_string(n)) >= 0; ++n)
        out.push_back(LampAt(std::to_string(n)));
    return out;
}

}  // namespace tarvo
