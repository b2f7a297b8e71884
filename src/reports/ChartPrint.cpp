#include "reports/ChartPrint.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

namespace tarvo {

void SetUpPlainChart(QChart& chart, const QString& name)
{
    chart.setObjectName(name);
    chart.setBackgroundBrush(Qt::white);
    chart.setBackgroundRoundness(0);
    chart.setDropShadowEnabled(false);
    chart.layout()->setContentsMargins(0, 0, 0, 0);  // white up to the view's edges
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->setVisible(true);
}

void PrintChart(QChart& chart, QPrinter& printer)
{
    QPageLayout page = printer.pageLayout();
    const QRectF paper = page.fullRect();
    const QMarginsF least = page.minimumMargins();
    const double across = paper.width() * 0.01;
    const double down = paper.height() * 0.01;
    page.setMargins(QMarginsF(std::max(across, least.left()), std::max(down, least.top()),
                              std::max(across, least.right()), std::max(down, least.bottom())));
    printer.setPageLayout(page);

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("the printer cannot be started");
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    RenderChart(chart, painter, QRectF(0, 0, paint.width(), paint.height()));
    painter.end();
}

void RenderChart(QChart& chart, QPainter& painter, const QRectF& target)
{
    // The chart is laid out once more in the target's proportions, at the width it has on the
    // screen, so that its texts keep their size relative to the plot; then it gets its own
    // size back.
    const QRectF onScreen = chart.geometry();
    const double width = onScreen.width() >= 300 ? onScreen.width() : 900.0;
    const QSizeF size(width, width * target.height() / target.width());
    chart.resize(size);
    if (chart.layout())
        chart.layout()->activate();
    chart.scene()->render(&painter, target, QRectF(chart.mapToScene(QPointF(0, 0)), size), Qt::IgnoreAspectRatio);
    chart.setGeometry(onScreen);
    if (chart.layout())
        chart.layout()->activate();
}

}  // namespace tarvo
