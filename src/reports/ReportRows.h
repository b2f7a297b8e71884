// The time-aligned rows of a report: one row per measurement time, one cell per series. The
// CSV file, the table report and the report command all read them, so they agree cell for cell.
//
// Row times are every time of every series, ascending. A time that several series share gives
// one row holding each of their values. A series that holds the same time more than once keeps
// every point: that time gets as many rows as the series with the most points at it needs, and
// a series fills only the first of those rows that it has points for.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

// One series of a report: its title (the channel's description) and its points, x in chart
// time (milliseconds since the epoch, see ChartTime) and ascending.
struct ReportSeries {
    QString title;
    const QList<QPointF>* points = nullptr;
};

class TReportRows {
public:
    explicit TReportRows(std::vector<ReportSeries> series);

    int RowCount() const { return int(times_.size()); }
    int SeriesCount() const { return int(series_.size()); }
    const QString& Title(int series) const { return series_[size_t(series)].title; }

    // The row's time in chart time.
    double RowTime(int row) const { return times_[size_t(row)]; }
    // Index of the series' point in that row, or -1 when the cell is empty.
    int PointIndex(int row, int series) const { return cells_[size_t(row) * series_.size() + size_t(series)]; }
    bool HasValue(int row, int series) const { return PointIndex(row, series) >= 0; }
    double Value(int row, int series) const;

    QString TimeText(int row) const;
    // The value text, or an empty text for an empty cell.
    QString CellText(int row, int series) const;

private:
    std::vector<ReportSeries> series_;
    std::vector<double> times_;
    std::vector<int32_t> cells_;  // RowCount() x SeriesCount(), row-major
};

// "dd/mm/yyyy hh:nn:ss", 24-hour clock, of a chart time.
QString ReportTimeText(double chartTime);
// The value in single precision, fixed-point with two decimals and at most 7 significant digits,
// "." as decimal point whatever the locale; scientific beyond 7 digits before the point.
QString ReportValueText(double value);

// A CSV field: a title with a comma, a double quote or a line break is quoted (inner quotes
// doubled), so that it cannot shift the columns; any other text is written as it stands.
QString CsvField(const QString& text);

// Writes the rows as a CSV file: the heading line (timeHeading, then every title, each followed
// by a comma), then one line per row; every line ends with a comma and CR LF; UTF-8 without a
// byte-order mark. The file is written beside the target and renamed over it only when
// complete, so a failure or a cancel never leaves a half-written file and keeps an existing one.
// `progress` (may be empty) is told the rows written so far and the total now and then, and
// cancels the write by returning false. Returns false with a message in `error` on failure;
// a cancel returns false with an empty `error`.
using CsvProgress = std::function<bool(int done, int total)>;
bool WriteReportCsv(const QString& path, const QString& timeHeading, const TReportRows& rows, QString* error,
                    const CsvProgress& progress = {});

}  // namespace tarvo
