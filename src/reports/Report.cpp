#include "reports/Report.h"

namespace tarvo {

// Placeholder until the report chart window is built.
void ShowReportWindow(QWidget*, TDModule&) {}

}  // namespace tarvo
