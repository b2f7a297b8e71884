// The report request: what the report generation dialog leaves for the report window. The
// four values live for the whole run of the program (a second report in the same run opens
// with the span of the first one) and are never stored. Date-times are days since 30/12/1899,
// the database's form; a value whose whole-day part is zero counts as not set.
#pragma once

#include <QString>

namespace tarvo {

extern QString ReportTitle;
extern QString ReportSubtitle;
extern double ReportStart;
extern double ReportEnd;

// True when a date-time of the request has been set (its whole-day part is not zero).
bool ReportTimeSet(double dayTime);

// The title and subtitle of a report, composed as the generation dialog composes them; used
// by the dialog and by the report command so that both write the same title lines.
struct ReportTitles {
    QString title;
    QString subtitle;
};
ReportTitles TitlesByTime(const QString& reportName);
ReportTitles TitlesByWorkOrder(const QString& reportName, const QString& orderName, int orderNumber,
                               const QString& orderDescription);

}  // namespace tarvo
