#include "reports/ReportRequest.h"

#include <cmath>

namespace tarvo {

QString ReportTitle;
QString ReportSubtitle;
double ReportStart = 0.0;
double ReportEnd = 0.0;

bool ReportTimeSet(double dayTime) { return std::trunc(dayTime) != 0.0; }

ReportTitles TitlesByTime(const QString& reportName)
{
    // The subtitle of a report by time is a fixed text, not a string-table entry.
    return {reportName, QStringLiteral("Izvestaj po vremenu:")};
}

ReportTitles TitlesByWorkOrder(const QString& reportName, const QString& orderName, int orderNumber,
                               const QString& orderDescription)
{
    return {reportName + QStringLiteral(": ") + orderName + QStringLiteral(" ID:") + QString::number(orderNumber),
            orderDescription};
}

}  // namespace tarvo
