/*
 * Turns mouse presses, drags, releases and wheel turns into zooms and scrolls of the chart. The
 * three mouse handlers share the drag kind, the press point, the last point and the moved flag: a
 * press picks the drag, each move either redraws the rubber band or scrolls by the step since the
 * previous move, and the release chooses between zooming in and asking for an undo.
 */
#include "reports/ReportChartView.h"

#include <QChart>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

namespace tarvo {

namespace {

// A press that moves less than this is a click.
constexpr int kClickSlopPx = 3;
// One wheel notch scrolls this share of the plot's width.
constexpr double kWheelShare = 0.1;

}  // namespace

TReportChartView::TReportChartView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent), band_(new QRubberBand(QRubberBand::Rectangle, viewport()))
{
    // The built-in rubber band and drag are switched off so they do not act on the same presses as
    // the handlers below.
    setRubberBand(QChartView::NoRubberBand);  // the view's own drags below
    setDragMode(QGraphicsView::NoDrag);
}

void TReportChartView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Viewport point to scene, then to chart coordinates, so it can be tested against the plot
    // area.
    const QPointF inChart = chart()->mapFromScene(mapToScene(at));
    drag_ = Drag::None;
    moved_ = false;
    pressed_ = last_ = at;
    // A left press outside the plot area starts no drag at all.
    if (event->button() == Qt::LeftButton && chart()->plotArea().contains(inChart)) {
        drag_ = Drag::Zoom;
        band_->setGeometry(QRect(at, QSize()));
        band_->show();
    } else if (event->button() == Qt::RightButton) {
        drag_ = Drag::Scroll;
    }
    event->accept();
}

void TReportChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Once set, moved_ stays set until the next press; a (2,0) offset is still a click, (2,1) is a
    // move.
    if ((at - pressed_).manhattanLength() >= kClickSlopPx)
        moved_ = true;
    if (drag_ == Drag::Zoom) {
        band_->setGeometry(QRect(pressed_, at).normalized());
    } else if (drag_ == Drag::Scroll && moved_) {
        const QPoint step = at - last_;
        if (!step.isNull()) {
            // x is negated so that dragging right by 10 px scrolls the visible range 10 px the
            // other way.
            chart()->scroll(-step.x(), step.y());
            emit Zoomed();
        }
    }
    last_ = at;
    event->accept();
}

void TReportChartView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // drag_ is cleared before acting, so a stray move after the release does nothing.
    const Drag drag = drag_;
    drag_ = Drag::None;
    band_->hide();
    if ((at - pressed_).manhattanLength() >= kClickSlopPx)
        moved_ = true;
    if (drag == Drag::Zoom && moved_) {
        if (at.x() < pressed_.x()) {
            emit UndoZoom();
        } else {
            const QRectF rect(chart()->mapFromScene(mapToScene(pressed_)), chart()->mapFromScene(mapToScene(at)));
            // The rectangle is clipped to the plot area; a flat drag, such as (100,50) to
            // (300,50), has height 0 and zooms nothing.
            const QRectF area = rect.normalized() & chart()->plotArea();
            if (area.width() >= 1 && area.height() >= 1) {
                chart()->zoomIn(area);
                emit Zoomed();
            }
        }
    } else if (drag == Drag::Scroll && !moved_) {
        emit UndoZoom();
    }
    event->accept();
}

void TReportChartView::wheelEvent(QWheelEvent* event)
{
    // 120 angle units make one notch and integer division truncates, so deltas under 120 are
    // ignored and passed on; 240 gives 2 notches, a scroll of 0.2 of the plot width.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    chart()->scroll(-notches * kWheelShare * chart()->plotArea().width(), 0);
    emit Zoomed();
    event->accept();
}

}  // namespace tarvo
