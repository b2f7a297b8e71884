#include "reports/TableReport.h"

namespace tarvo {

// Placeholder until the table report window is built.
void ShowTableReport(QWidget*, const std::vector<ReportSeries>&, const QStringList&) {}

}  // namespace tarvo
