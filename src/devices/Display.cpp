/*
 * Paints the TDisplay widget, a row of character cells drawn either as slanted seven-segment
 * digits or as 5 x 7 dot-matrix characters. Setters store the text, cell count, kind and colours
 * and return early when nothing changes. A change of text, count or kind re-runs LayoutCells into
 * cells_, and any visible change asks Qt for a repaint. paintEvent fills the background and hands
 * cells_ to one of the two painters, which split the width into equal pitches, one per cell. A
 * mouse release inside the widget emits clicked() and then runs the stored handler.
 */
#include "devices/Display.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace tarvo {

namespace {

const QColor kRedBackground = BgrColor(0x000080);
const QColor kRedLit = BgrColor(0x0000FF);
const QColor kGreenBackground = BgrColor(0x008000);
const QColor kGreenLit = BgrColor(0x00FF00);

constexpr double kSlant = 0.07;  // forward lean of the seven-segment digits (x per y)

// One seven-segment digit laid out in a box, with its segments as polygons.
class SegmentDigit {
public:
    // gap_ shortens every segment at both ends so that neighbouring segments do not touch; for
    // thickness 5 it is max(0.4, 0.6) = 0.6.
    SegmentDigit(double left, double top, double width, double height, double thickness)
        : left_(left), top_(top), width_(width), height_(height), t_(thickness), gap_(std::max(0.4, thickness * 0.12))
    {
    }

    // Indices follow the SegmentPattern bit order (0 top, then clockwise, 6 middle), and any index
    // other than 0 to 5 gives the middle segment. The lines xl, xr, ya and yd are inset by half a
    // thickness so that the segments stay inside the box.
    QPolygonF Segment(int index) const
    {
        const double xl = left_ + t_ / 2, xr = left_ + width_ - t_ / 2;
        const double ya = top_ + t_ / 2, yg = top_ + height_ / 2, yd = top_ + height_ - t_ / 2;
        switch (index) {
            case 0:
                return Horizontal(xl, xr, ya);
            case 1:
                return Vertical(xr, ya, yg);
            case 2:
                return Vertical(xr, yg, yd);
            case 3:
                return Horizontal(xl, xr, yd);
            case 4:
                return Vertical(xl, yg, yd);
            case 5:
                return Vertical(xl, ya, yg);
            default:
                return Horizontal(xl, xr, yg);
        }
    }

private:
    // Shifts x right in proportion to the height above the box bottom: the bottom edge stays put
    // and the top moves height * kSlant, so a 30-high digit leans 2.1 right at its top.
    QPointF Lean(double x, double y) const { return {x + (top_ + height_ - y) * kSlant, y}; }

    // Hexagon pointed at both ends, half a thickness above and below y.
    QPolygonF Horizontal(double x0, double x1, double y) const
    {
        const double h = t_ / 2, a = x0 + gap_, b = x1 - gap_;
        return QPolygonF(
            {Lean(a, y), Lean(a + h, y - h), Lean(b - h, y - h), Lean(b, y), Lean(b - h, y + h), Lean(a + h, y + h)});
    }

    QPolygonF Vertical(double x, double y0, double y1) const
    {
        const double h = t_ / 2, a = y0 + gap_, b = y1 - gap_;
        return QPolygonF(
            {Lean(x, a), Lean(x + h, a + h), Lean(x + h, b - h), Lean(x, b), Lean(x - h, b - h), Lean(x - h, a + h)});
    }

    double left_, top_, width_, height_, t_, gap_;
};

// With the default 129 x 41 widget and 4 cells: padX 3.87, padY 5.74, pitch 30.3, height 29.5,
// width min(21.2, 16.5) = 16.5, t = max(1.2, min(3.31, 3.25)) = 3.25.
void PaintSevenSegment(QPainter& p, const QRectF& area, const std::vector<DisplayCell>& cells, const QColor& lit,
                       const QColor& unlit, bool paintUnlit)
{
    const int n = static_cast<int>(cells.size());
    const double padX = std::max(2.0, area.width() * 0.03);
    const double padY = std::max(2.0, area.height() * 0.14);
    const double pitch = (area.width() - 2 * padX) / n;
    const double height = area.height() - 2 * padY;
    double width = std::min(pitch * 0.7, height * 0.56);
    const double t = std::max(1.2, std::min(width * 0.2, height * 0.11));
    const double pointGap = t * 0.45, pointSize = t * 1.15;
    // Shrinks the digit so that digit, point and half the lean fit into 92% of the pitch; in the
    // example above the limit is 21.7, so the width stays 16.5.
    width = std::min(width, pitch * 0.92 - pointGap - pointSize - height * kSlant / 2);
    const double content = width + pointGap + pointSize;
    const double top = area.top() + padY;

    for (int i = 0; i < n; ++i) {
        // Centres digit plus point in its pitch and moves it left by half the lean so that the
        // slanted digit looks centred.
        const double left = area.left() + padX + i * pitch + (pitch - content) / 2 - height * kSlant / 2;
        const SegmentDigit digit(left, top, width, height, t);
        // Bit s of the pattern lights Segment(s).
        const uint8_t on = SegmentPattern(cells[i].ch);
        for (int s = 0; s < 7; ++s) {
            const bool isLit = on & (1u << s);
            if (!isLit && !paintUnlit)
                continue;
            p.setBrush(isLit ? lit : unlit);
            p.drawPolygon(digit.Segment(s));
        }
        // The decimal point is a circle after the digit, level with its bottom; an unlit point is
        // drawn only when unlit parts are painted at all.
        if (cells[i].point || paintUnlit) {
            p.setBrush(cells[i].point ? lit : unlit);
            p.drawEllipse(QRectF(left + width + pointGap, top + height - pointSize, pointSize, pointSize));
        }
    }
}

// Each character is a 5 x 7 grid of round dots. A dot pitch of pitch / 5.6 leaves 0.6 of a dot
// between characters. Vertical centring uses the full area height, so padY only limits the dot
// size.
void PaintDotMatrix(QPainter& p, const QRectF& area, const std::vector<DisplayCell>& cells, const QColor& lit,
                    const QColor& unlit, bool paintUnlit)
{
    const int n = static_cast<int>(cells.size());
    const double padX = std::max(2.0, area.width() * 0.02);
    const double padY = std::max(2.0, area.height() * 0.1);
    const double pitch = (area.width() - 2 * padX) / n;
    const double dot = std::min(pitch / 5.6, (area.height() - 2 * padY) / 7.0);
    const double radius = dot * 0.45;
    const double top = area.top() + (area.height() - 7 * dot) / 2;

    for (int i = 0; i < n; ++i) {
        const double left = area.left() + padX + i * pitch + (pitch - 5 * dot) / 2;
        const uint8_t* glyph = MatrixGlyph(cells[i].ch);
        for (int col = 0; col < 5; ++col) {
            for (int row = 0; row < 7; ++row) {
                // Each glyph byte is one column, and bit `row` is that column's dot counted from
                // the top.
                const bool isLit = glyph[col] & (1u << row);
                if (!isLit && !paintUnlit)
                    continue;
                p.setBrush(isLit ? lit : unlit);
                p.drawEllipse(QPointF(left + (col + 0.5) * dot, top + (row + 0.5) * dot), radius, radius);
            }
        }
    }
}

}  // namespace

// Delegates to the full constructor with four cells and the red scheme, then gives the default
// size.
TDisplay::TDisplay(QWidget* owner) : TDisplay(owner, false, 4) { resize(129, 41); }

TDisplay::TDisplay(QWidget* owner, bool greenScheme, int digitCount) : QWidget(owner)
{
    // A count below one is raised to one.
    digits_ = std::max(1, digitCount);
    // The colours start invalid, so this always stores them and counts one repaint request during
    // construction.
    SetGreenScheme(greenScheme);
    Relayout();
    // paintEvent fills the whole rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDisplay::SetDigitCount(int count)
{
    count = std::max(1, count);
    // Unchanged input neither relays out nor counts a repaint request.
    if (count == digits_)
        return;
    digits_ = count;
    Relayout();
    Repaint();
}

void TDisplay::SetKind(IndicatorKind kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    Relayout();
    Repaint();
}

void TDisplay::SetText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    Relayout();
    Repaint();
}

// In both schemes the unlit colour equals the background, so paintEvent skips unlit segments.
void TDisplay::SetGreenScheme(bool green)
{
    if (green)
        SetColors(kGreenBackground, kGreenLit, kGreenBackground);
    else
        SetColors(kRedBackground, kRedLit, kRedBackground);
}

void TDisplay::SetColors(const QColor& background, const QColor& lit, const QColor& unlit)
{
    if (background == background_ && lit == lit_ && unlit == unlit_)
        return;
    background_ = background;
    lit_ = lit;
    unlit_ = unlit;
    Repaint();
}

void TDisplay::SetHint(const std::string& hint)
{
    const QString text = QString::fromStdString(hint);
    if (text != toolTip())
        setToolTip(text);
}

// Must run after any change of text, cell count or kind, since the cells depend on all three.
void TDisplay::Relayout() { cells_ = LayoutCells(text_, digits_, kind_); }

void TDisplay::Repaint()
{
    // update() merges pending requests, so paintCount_ can stay below repaintRequests_.
    ++repaintRequests_;
    update();
}

void TDisplay::paintEvent(QPaintEvent*)
{
    ++paintCount_;
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Unlit segments the colour of the ground would be invisible; skip drawing them.
    const bool paintUnlit = unlit_ != background_;
    // Any kind other than DotMatrix is painted as seven segments.
    if (kind_ == IndicatorKind::DotMatrix)
        PaintDotMatrix(p, QRectF(rect()), cells_, lit_, unlit_, paintUnlit);
    else
        PaintSevenSegment(p, QRectF(rect()), cells_, lit_, unlit_, paintUnlit);
}

void TDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A release outside the widget, such as after dragging off, neither emits nor calls the
    // handler.
    if (!rect().contains(event->position().toPoint()))
        return;
    emit clicked();
    if (onMouseUp_) {
        const auto handler = onMouseUp_;  // the handler may replace itself
        handler();
    }
}

}  // namespace tarvo
