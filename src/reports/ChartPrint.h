// Printing a chart on one page, and the plain look both charts share: the live chart and the
// report chart.
#pragma once

#include <QRectF>

class QChart;
class QPainter;
class QPrinter;
class QString;

namespace tarvo {

// The charts' plain look: white to the view's edges, no rounded corners or shadow, the legend
// below the plot.
void SetUpPlainChart(QChart& chart, const QString& name);

// Prints the chart on one page of a set-up printer, in the orientation the printer holds, with
// margins of 1 % of the page on every side. Throws std::runtime_error when the printer cannot
// be started.
void PrintChart(QChart& chart, QPrinter& printer);
// Draws the chart into `target` of a painter as PrintChart puts it on the page: laid out in the
// target's proportions at its width on the screen, then scaled to fill the target.
void RenderChart(QChart& chart, QPainter& painter, const QRectF& target);

}  // namespace tarvo
