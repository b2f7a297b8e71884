// The table report: the time-aligned rows of a report's series in a window of their own.
#pragma once

#include <QStringList>
#include <vector>

#include "reports/ReportRows.h"

class QWidget;

namespace tarvo {

// Shows the table of `series` (in chart order) modally over `owner`; `titleLines` are the
// chart's title lines as shown at that moment, printed above the table.
void ShowTableReport(QWidget* owner, const std::vector<ReportSeries>& series, const QStringList& titleLines);

}  // namespace tarvo
