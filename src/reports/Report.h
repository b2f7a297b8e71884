// The report chart window. ShowReportWindow is the caller's half of the report flow: after the
// generation dialog returned generate, it builds the window from the report request
// (ReportRequest.h) and the current report definition of the data module (the current row of
// ADOTableIzvestaji with its ADOTableKanali rows), shows it modally and destroys it.
#pragma once

class QWidget;

namespace tarvo {

class TDModule;

void ShowReportWindow(QWidget* owner, TDModule& dm);

}  // namespace tarvo
