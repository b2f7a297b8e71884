/*
 * Builds the report's row table with a merge over the series' ascending points, then formats times
 * and values and writes the CSV file. The constructor keeps one cursor per series; each step takes
 * the smallest unread x, counts how many points of each series sit at that x, and adds as many
 * rows as the largest count. cells_ stores point indices, not values, so Value and CellText read
 * each value from the series' own list. WriteReportCsv builds its lines from these rows and writes
 * them through a save file in chunks.
 */
#include "reports/ReportRows.h"

#include <QDateTime>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

TReportRows::TReportRows(std::vector<ReportSeries> series) : series_(std::move(series))
{
    const size_t n = series_.size();
    std::vector<int> cursor(n, 0);
    std::vector<int> run(n, 0);
    // A series with a null points pointer counts as an empty one.
    auto size = [&](size_t k) { return series_[k].points ? int(series_[k].points->size()) : 0; };
    auto x = [&](size_t k, int i) { return series_[k].points->at(i).x(); };
    for (;;) {
        // Infinity stands for "no unread point"; once every cursor reaches its end, the loop ends.
        double t = std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < n; ++k)
            if (cursor[size_t(k)] < size(k))
                t = std::min(t, x(k, cursor[k]));
        if (std::isinf(t))
            break;
        int rows = 0;
        for (size_t k = 0; k < n; ++k) {
            int c = 0;
            // Exact equality is used; the run stays contiguous only because the points are
            // ascending.
            while (cursor[k] + c < size(k) && x(k, cursor[k] + c) == t)
                ++c;
            run[k] = c;
            rows = std::max(rows, c);
        }
        // Example: series A has two points at t and B has one, so rows=2: row 0 holds (a0, b0) and
        // row 1 holds (a1, -1).
        for (int r = 0; r < rows; ++r) {
            times_.push_back(t);
            for (size_t k = 0; k < n; ++k)
                cells_.push_back(r < run[k] ? cursor[k] + r : -1);
        }
        for (size_t k = 0; k < n; ++k)
            cursor[k] += run[k];
    }
}

double TReportRows::Value(int row, int series) const
{
    // Callers check HasValue first, as CellText does.
    return series_[size_t(series)].points->at(PointIndex(row, series)).y();
}

QString TReportRows::TimeText(int row) const { return ReportTimeText(RowTime(row)); }

QString TReportRows::CellText(int row, int series) const
{
    return HasValue(row, series) ? ReportValueText(Value(row, series)) : QString();
}

QString ReportTimeText(double chartTime)
{
    // The milliseconds are rounded to the nearest whole one and shown in local time.
    return QDateTime::fromMSecsSinceEpoch(std::llround(chartTime)).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString ReportValueText(double value)
{
    const float f = float(value);
    // For infinities, NaN and magnitudes of 1e7 and above, 12345678 gives "1.234568E+07".
    if (!std::isfinite(f) || std::fabs(f) >= 1e7f)
        return QString::number(double(f), 'E', 6);
    // Round to 7 significant digits first, then show two decimals.
    const double sig = QString::number(double(f), 'g', 7).toDouble();
    QString text = QString::number(sig, 'f', 2);
    // Small negatives such as -0.004 would otherwise show as "-0.00".
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

QString CsvField(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    // Example: a"b,c is written as "a""b,c".
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteReportCsv(const QString& path, const QString& timeHeading, const TReportRows& rows, QString* error,
                    const CsvProgress& progress)
{
    QSaveFile file(path);
    // cancelWriting drops the temporary file, so an existing target stays as it was.
    auto fail = [&](const QString& message) {
        file.cancelWriting();
        if (error)
            *error = message;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Fajl %1 se ne moze upisati: %2").arg(path, file.errorString()));

    QString line = CsvField(timeHeading) + QLatin1Char(',');
    for (int k = 0; k < rows.SeriesCount(); ++k)
        line += CsvField(rows.Title(k)) + QLatin1Char(',');
    line += QStringLiteral("\r\n");
    QByteArray chunk = line.toUtf8();

    const int total = rows.RowCount();
    for (int r = 0; r < total; ++r) {
        line = rows.TimeText(r) + QLatin1Char(',');
        for (int k = 0; k < rows.SeriesCount(); ++k)
            line += rows.CellText(r, k) + QLatin1Char(',');
        line += QStringLiteral("\r\n");
        chunk += line.toUtf8();
        // The data are flushed in 1 MiB chunks, and progress is reported only at these flushes; a
        // smaller file reports progress only at the end.
        if (chunk.size() >= (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return fail(QStringLiteral("Fajl %1 se ne moze upisati: %2").arg(path, file.errorString()));
            chunk.clear();
            if (progress && !progress(r + 1, total)) {
                if (error)
                    error->clear();
                file.cancelWriting();
                return false;
            }
        }
    }
    // commit is what replaces the target with the finished file.
    if (file.write(chunk) != chunk.size() || !file.commit())
        return fail(QStringLiteral("Fajl %1 se ne moze upisati: %2").arg(path, file.errorString()));
    if (progress)
        progress(total, total);
    return true;
}

}  // namespace tarvo
