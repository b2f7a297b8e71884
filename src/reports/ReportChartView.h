// The report chart's view: the mouse zooms and scrolls the chart.
//   - left button, dragged right: the rectangle becomes the visible range (zoom);
//   - left button, dragged left, or a right click: back to the chart's own range (undo zoom);
//   - right button, dragged: the visible range follows the mouse (scroll);
//   - wheel: scrolls the time range sideways.
// The view only moves the axes; it tells what it did through Zoomed (after a zoom and after
// every scroll step) and UndoZoom (the owner restores its ranges).
#pragma once

#include <QChartView>
#include <QPoint>

class QRubberBand;

namespace tarvo {

class TReportChartView : public QChartView {
    Q_OBJECT
public:
    explicit TReportChartView(QChart* chart, QWidget* parent = nullptr);

signals:
    void Zoomed();
    void UndoZoom();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Drag { None, Zoom, Scroll };
    Drag drag_ = Drag::None;
    QPoint pressed_;
    QPoint last_;
    bool moved_ = false;
    QRubberBand* band_;
};

}  // namespace tarvo
