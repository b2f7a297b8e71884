// Printing a chart on one page: shared by the live chart and the report chart.
#pragma once

#include <QRectF>

class QChart;
class QPainter;
class QPrinter;

namespace tarvo {

// Prints the chart on one page of a set-up printer, in the orientation the printer holds, with
// margins of 1 % of the page on every side. Throws std::runtime_error when the printer cannot
// be started.
void PrintChart(QChart& chart, QPrinter& printer);
// Draws the chart into `target` of a painter as PrintChart puts it on the page: laid out in the
// target's proportions at its width on the screen, then scaled to fill the target.
void RenderChart(QChart& chart, QPainter& painter, const QRectF& target);

}  // namespace tarvo
