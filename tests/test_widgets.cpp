// The front-plate widgets: lamp switching, read-out cells and glyphs, repaint economy,
// painting, clicks, and the front-plate pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <set>
#include <string>

#include "devices/Display.h"
#include "devices/FrontPlate.h"
#include "devices/ODioda.h"

using namespace tarvo;

namespace {

// The red scheme's dark colour, used as the lamp's off colour, the read-out background and the
// colour of unlit segments.
const QColor kMaroon(128, 0, 0);
const QColor kRedLit(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kLime(0, 255, 0);

// Every text the device types put on a seven-segment read-out, besides numbers.
const char* const kDeviceTexts[] = {"5nbr", "HiAL", "init", "inic.", "idLE", "OFF ",  "linE",      "5CAn", "d_AL",
                                    "LoAL", "Hb1 ", "Hb2 ", "t.OFF", "PAU5", "5nb.1", "5nb.2",     "__Al", "HOLd",
                                    "Hb  ", "ch 1", "5nb ", "ini",   "VEr ", "-12.5", "0123456789"};

// One character per cell, with anything beyond ASCII shown as '?' and a cell's point appended as
// '.'. For example, cells 2, 3 with point, and 4 render as "23.4".
std::string Render(const std::vector<DisplayCell>& cells)
{
    std::string s;
    for (const DisplayCell& c : cells) {
        s += static_cast<char>(c.ch < 0x80 ? c.ch : '?');
        if (c.point)
            s += '.';
    }
    return s;
}

// Pixels painted in (or near) the red scheme's lit colour.
int LitPixels(QWidget& w)
{
    // Counts pixels whose red channel exceeds 200. Maroon's red is 128, so unlit parts never
    // count, while lit red (255) does.
    const QImage img = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 200)
                ++n;
    return n;
}

void Flush()
{
    // Several passes let posted update requests turn into paint events before counts are read.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Release(QWidget& w, QPoint at)
{
    // A left-button release with no buttons still held; the local point is also mapped to global
    // for the event.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

}  // namespace

// ---------------------------------------------------------------- lamp

TEST(OutDioda, DefaultLook)
{
    TOutDioda lamp(nullptr);
    EXPECT_EQ(lamp.size(), QSize(10, 10));
    EXPECT_EQ(lamp.OffColor(), kMaroon);
    EXPECT_EQ(lamp.OnColor(), kRedLit);
    EXPECT_EQ(lamp.BrushColor(), kMaroon);
    EXPECT_EQ(lamp.PenColor(), kMaroon);
    EXPECT_FALSE(lamp.IsOn());

    // BgrColor reads 0xBBGGRR, so 0x000080 is red 128 (maroon) and 0x0000FF is red 255; the size
    // argument makes a square.
    TOutDioda small(nullptr, BgrColor(0x000080), BgrColor(0x0000FF), 8);
    EXPECT_EQ(small.size(), QSize(8, 8));
    EXPECT_EQ(small.OffColor(), kMaroon);
    EXPECT_EQ(small.OnColor(), kRedLit);
}

TEST(OutDioda, SwitchingKeepsOutlineAndRepaintsOnlyOnChange)
{
    TOutDioda lamp(nullptr, QColor(10, 20, 30), QColor(200, 210, 220), 8);
    // The second SwitchOn changes nothing, so only one repaint is requested.
    lamp.SwitchOn();
    lamp.SwitchOn();
    EXPECT_TRUE(lamp.IsOn());
    EXPECT_EQ(lamp.BrushColor(), QColor(200, 210, 220));
    // The outline keeps the off colour in both states; only the fill changes.
    EXPECT_EQ(lamp.PenColor(), QColor(10, 20, 30));
    EXPECT_EQ(lamp.RepaintRequests(), 1);

    lamp.SwitchOff();
    EXPECT_FALSE(lamp.IsOn());
    EXPECT_EQ(lamp.BrushColor(), QColor(10, 20, 30));
    EXPECT_EQ(lamp.PenColor(), QColor(10, 20, 30));
    lamp.SwitchOff();
    lamp.Switch(false);
    // One request for on and one for off. The repeated off and Switch(false) add none.
    EXPECT_EQ(lamp.RepaintRequests(), 2);
}

TEST(OutDioda, PaintsTheBrushColour)
{
    TOutDioda lamp(nullptr);
    lamp.SwitchOn();
    const QImage img = lamp.grab().toImage();
    // (5, 5) is the centre of the 10 by 10 lamp, inside the outline.
    EXPECT_EQ(QColor(img.pixel(5, 5)), kRedLit);
    lamp.SwitchOff();
    EXPECT_EQ(QColor(lamp.grab().toImage().pixel(5, 5)), kMaroon);
}

// ---------------------------------------------------------------- read-out settings

TEST(Display, LooksAndSchemes)
{
    EXPECT_EQ(BgrColor(0x000080), kMaroon);
    // The green channel stays in the middle byte, so 0x00FF00 is lime in either byte order.
    EXPECT_EQ(BgrColor(0x00FF00), kLime);

    TDisplay plain(nullptr);
    EXPECT_EQ(plain.size(), QSize(129, 41));
    EXPECT_EQ(plain.DigitCount(), 4);
    EXPECT_EQ(plain.Kind(), IndicatorKind::SevenSegment);
    EXPECT_EQ(plain.BackgroundColor(), kMaroon);
    EXPECT_EQ(plain.LitColor(), kRedLit);
    EXPECT_EQ(plain.UnlitColor(), kMaroon);

    // The bool selects the green scheme, and the int sets the digit count.
    TDisplay green(nullptr, true, 1);
    EXPECT_EQ(green.DigitCount(), 1);
    EXPECT_EQ(green.BackgroundColor(), kGreen);
    EXPECT_EQ(green.LitColor(), kLime);
    EXPECT_EQ(green.UnlitColor(), kGreen);

    TDisplay red(nullptr, false, 3);
    EXPECT_EQ(red.DigitCount(), 3);
    EXPECT_EQ(red.LitColor(), kRedLit);
    EXPECT_TRUE(red.Text().empty());
    // Empty text still fills every cell with a blank.
    EXPECT_EQ(Render(red.Cells()), "   ");
}

// ---------------------------------------------------------------- cells

TEST(DisplayCells, PointsFoldIntoTheCellBefore)
{
    struct Case {
        const char* text;
        IndicatorKind kind;
        size_t cells;
        const char* shown;
    };
    const IndicatorKind seg = IndicatorKind::SevenSegment, dot = IndicatorKind::DotMatrix;
    // In seven-segment mode a '.' becomes the point of the cell before it. A leading '.' has no
    // cell before it, so it gets a blank cell with a point: ".5" gives two cells, " .5". In "1..2"
    // the second point finds its cell already marked and takes a blank cell, giving three cells,
    // "1. .2". In the matrix kind every '.' is a cell, so "inic.   " takes 8 cells, not 7.
    const Case cases[] = {
        {"23.4", seg, 3, "23.4"},         {"t.OFF", seg, 4, "t.OFF"},       {"5nb.1", seg, 4, "5nb.1"},
        {"inic.   ", seg, 7, "inic.   "}, {"inic.   ", dot, 8, "inic.   "}, {".5", seg, 2, " .5"},
        {"1..2", seg, 3, "1. .2"},        {"-12.5", seg, 4, "-12.5"},       {"", seg, 0, ""},
    };
    for (const Case& c : cases) {
        const auto cells = DisplayCells(c.text, c.kind);
        EXPECT_EQ(cells.size(), c.cells) << c.text;
        EXPECT_EQ(Render(cells), c.shown) << c.text;
    }
    // In the matrix kind a '.' is a character of its own.
    const auto dots = DisplayCells("inic.   ", dot);
    EXPECT_EQ(dots[4].ch, U'.');
    EXPECT_FALSE(dots[3].point);
    // "23.4": the point belongs to the 3.
    const auto num = DisplayCells("23.4");
    EXPECT_TRUE(num[1].point);
    EXPECT_FALSE(num[0].point || num[2].point);
}

TEST(DisplayCells, RightAlignedAndClippedToTheLeftmostCells)
{
    struct Case {
        const char* text;
        int count;
        const char* shown;
    };
    // Text is right-aligned in count cells, and a long text keeps its leftmost cells. "5" in 4
    // becomes three blanks then 5. "12345" keeps "1234". In "1234.5" the point folds into the 4
    // and the 5 is dropped, giving "1234.".
    const Case cases[] = {
        {"5", 4, "   5"},       {"ini", 4, " ini"}, {"23.4", 4, " 23.4"}, {"inic.", 4, "inic."}, {"12345", 4, "1234"},
        {"1234.5", 4, "1234."}, {"", 4, "    "},    {"3", 1, "3"},        {"12", 1, "1"},
    };
    for (const Case& c : cases) {
        const auto cells = LayoutCells(c.text, c.count);
        EXPECT_EQ(cells.size(), static_cast<size_t>(c.count)) << c.text;
        EXPECT_EQ(Render(cells), c.shown) << c.text;
    }
}

TEST(DisplayCells, Utf8CharactersTakeOneCell)
{
    // The degree sign is one cell, so "23.4", the degree sign and C make 5 cells: 2, 3 with point,
    // 4, degree sign, C.
    const auto cells = DisplayCells("23.4\u00B0C");
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[3].ch, U'\u00B0');
    EXPECT_TRUE(HasSegmentGlyph(cells[3].ch));
    // A stray byte becomes one replacement cell and does not swallow what follows.
    const auto bad =
        DisplayCells(std::string("1\xC3"
                                 "2"));
    ASSERT_EQ(bad.size(), 3u);
    EXPECT_EQ(bad[2].ch, U'2');
}

// ---------------------------------------------------------------- glyphs

TEST(DisplayGlyphs, EveryDeviceTextHasItsGlyphs)
{
    for (const char* text : kDeviceTexts) {
        for (const DisplayCell& c : DisplayCells(text)) {
            EXPECT_TRUE(HasSegmentGlyph(c.ch)) << text << " '" << static_cast<char>(c.ch) << "'";
            // The space has a glyph whose pattern may be blank; every other character must light
            // at least one segment.
            if (c.ch != U' ') {
                EXPECT_NE(SegmentPattern(c.ch), 0) << text << " '" << static_cast<char>(c.ch) << "'";
            }
        }
    }
}

TEST(DisplayGlyphs, LettersAndDigitsAreTellApart)
{
    // S is spelled 5; every other character here must have a glyph of its own.
    const std::string chars = "0123456789AbCcdEFGHhiJLnoPqrtUuy-_";
    std::set<uint8_t> seen;
    for (char ch : chars) {
        ASSERT_TRUE(HasSegmentGlyph(static_cast<char32_t>(ch))) << ch;
        EXPECT_TRUE(seen.insert(SegmentPattern(static_cast<char32_t>(ch))).second)
            << "'" << ch << "' looks like another character";
    }
    EXPECT_EQ(SegmentPattern(U'S'), SegmentPattern(U'5'));
}

TEST(DisplayGlyphs, MatrixFontCoversPrintableAscii)
{
    std::set<std::string> shapes;
    // The 95 printable ASCII codes from 0x20 to 0x7E each need a glyph of five column bytes using
    // only the low seven bits as rows.
    for (char32_t ch = 0x20; ch <= 0x7E; ++ch) {
        ASSERT_TRUE(HasMatrixGlyph(ch));
        const uint8_t* g = MatrixGlyph(ch);
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(g[col] & 0x80, 0) << "glyph of " << static_cast<char>(ch) << " has an 8th row";
        shapes.insert(std::string(reinterpret_cast<const char*>(g), 5));
    }
    // No two printable characters share a shape.
    EXPECT_EQ(shapes.size(), 95u);
    // A character outside the font still gets a non-blank box glyph.
    EXPECT_FALSE(HasMatrixGlyph(U'\u0161'));
    EXPECT_NE(MatrixGlyph(U'\u0161')[0], 0);  // shown as a box, not left blank
}

// ---------------------------------------------------------------- repaint economy and painting

TEST(Display, SameTextDoesNotRepaint)
{
    QWidget host;
    // Lets the host really show and paint without a window appearing on screen.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(200, 100);
    TDisplay d(&host);
    d.SetText("23.4");
    host.show();
    Flush();
    // Baseline counts after the first show; the first paint must already have happened.
    const int requests = d.RepaintRequests();
    const int paints = d.PaintCount();
    ASSERT_GT(paints, 0);

    // Ten identical texts must add neither a repaint request nor a paint.
    for (int i = 0; i < 10; ++i)
        d.SetText("23.4");
    Flush();
    EXPECT_EQ(d.RepaintRequests(), requests);
    EXPECT_EQ(d.PaintCount(), paints);

    d.SetText("23.5");
    Flush();
    EXPECT_EQ(d.RepaintRequests(), requests + 1);
    EXPECT_GT(d.PaintCount(), paints);
    EXPECT_EQ(d.Text(), "23.5");
}

TEST(Display, PaintsLitSegments)
{
    for (IndicatorKind kind : {IndicatorKind::SevenSegment, IndicatorKind::DotMatrix}) {
        // No parent: grab renders the widget offscreen, with no need to show it.
        TDisplay d(nullptr);
        d.SetKind(kind);
        d.SetText("    ");
        const int blank = LitPixels(d);
        d.SetText("8888");
        const int full = LitPixels(d);
        // Blank text lights nothing, and "8888" lights every segment of every cell, well over 200
        // pixels in both kinds.
        EXPECT_EQ(blank, 0);
        EXPECT_GT(full, 200);
    }
}

TEST(Display, ShortTextLightsOnlyTheRightmostCell)
{
    TDisplay d(nullptr);
    d.SetText("5");
    const QImage img = d.grab().toImage();
    int left = 0, right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 200)
                (x < img.width() * 3 / 4 ? left : right)++;
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 30);
}

TEST(Display, MouseReleaseSignalsAndCallsTheHandler)
{
    TDisplay d(nullptr);
    int clicks = 0, first = 0, second = 0;
    QObject::connect(&d, &TDisplay::clicked, [&] { ++clicks; });
    d.SetOnMouseUp([&] { ++first; });
    // Each release inside raises clicked. SetOnMouseUp replaces the earlier handler instead of
    // adding one, so each handler counts once.
    Release(d, {10, 10});
    d.SetOnMouseUp([&] { ++second; });
    Release(d, {10, 10});
    // x = 500 lies beyond the default 129-pixel width, so neither the signal nor the handler runs.
    Release(d, {500, 10});  // released outside: not a click
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(Display, HintIsTheTooltip)
{
    TDisplay d(nullptr);
    d.SetHint("Izmerena vrednost");
    EXPECT_EQ(d.toolTip(), QStringLiteral("Izmerena vrednost"));
}

// ---------------------------------------------------------------- front plates

TEST(FrontPlate, EveryModelHasItsPlate)
{
    struct Case {
        const char* model;
        int picture;
        QSize size;
    };
    // Several models share picture 4, while one model has no indexed picture (-1) and a wider
    // image of its own.
    const Case cases[] = {
        {"GR220", 0, {220, 220}},  {"FP320", 1, {220, 220}},  {"KV710", 2, {220, 220}},    {"CQ50", 3, {220, 220}},
        {"GR310", 4, {220, 220}},  {"GR310S", 4, {220, 220}}, {"GR210", 4, {220, 220}},    {"HW600", 5, {220, 120}},
        {"LX410i", 6, {220, 100}}, {"SVB", 8, {220, 220}},    {"RMV_Disp", 9, {220, 120}}, {"KV720", 12, {220, 220}},
        {"SVB16", -1, {424, 220}},
    };
    for (const Case& c : cases) {
        const PlateLayout* l = FindPlateLayout(c.model);
        ASSERT_NE(l, nullptr) << c.model;
        EXPECT_EQ(l->picture, c.picture) << c.model;
        EXPECT_EQ(FrontPlatePicture(c.model).size(), c.size) << c.model;
        if (c.picture >= 0) {
            EXPECT_EQ(FrontPlatePictureByIndex(c.picture).size(), c.size) << c.model;
        }
    }
    EXPECT_EQ(FindPlateLayout("fp320"), FindPlateLayout("FP320"));
    // The layout list must hold exactly these thirteen plates.
    EXPECT_EQ(PlateLayouts().size(), std::size(cases));
}

TEST(FrontPlate, WidgetsFitTheirWindows)
{
    for (const PlateLayout& l : PlateLayouts()) {
        const QImage img = FrontPlatePicture(l.model).toImage();
        // Widget rectangles are in window coordinates, offset by kPlateOffset from the picture.
        // That is why pixel lookups below subtract the offset.
        const QRect plate(QPoint(kPlateOffset, kPlateOffset), l.PlateSize());
        for (const PlateDisplay& d : l.displays) {
            EXPECT_TRUE(plate.contains(d.rect)) << l.model;
            bool inWindow = false;
            for (const PlateWindow& w : l.windows)
                inWindow = inWindow || w.rect.contains(d.rect);
            // Each display must sit wholly inside at least one window of its plate.
            EXPECT_TRUE(inWindow) << l.model << " display at " << d.rect.x() << "," << d.rect.y();
        }
        for (const PlateWindow& w : l.windows) {
            const QPoint c = w.rect.center() - QPoint(kPlateOffset, kPlateOffset);
            EXPECT_EQ(QColor(img.pixel(c)), w.fill) << l.model;
        }
        for (const PlateLamp& lamp : l.lamps) {
            const QRect r(lamp.pos, QSize(lamp.size, lamp.size));
            EXPECT_TRUE(plate.contains(r)) << l.model;
            const QPoint c = r.center() - QPoint(kPlateOffset, kPlateOffset);
            // The picture must have a maroon socket under the centre of each lamp.
            EXPECT_EQ(QColor(img.pixel(c)), kMaroon) << l.model << " lamp socket";
        }
    }
}

TEST(FrontPlate, BuiltOnceAndNeverBlank)
{
    // Lookups differing only in case must return the same cached pixmap.
    EXPECT_EQ(FrontPlatePicture("KV710").cacheKey(), FrontPlatePicture("kv710").cacheKey());
    // An unknown model, index 7 (used by no model above) and index -1 all fall back to a 220 by
    // 220 picture. Sampling every fourth pixel must find more than three colours in it.
    for (const QPixmap& p :
         {FrontPlatePicture("NoSuchModel"), FrontPlatePictureByIndex(7), FrontPlatePictureByIndex(-1)}) {
        EXPECT_EQ(p.size(), QSize(220, 220));
        const QImage img = p.toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 3u);
    }
}
