#include "reports/ReportRows.h"

#include <QDateTime>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// The local clock's offset from UTC is asked once per block of this many milliseconds. A block
// whose two ends have the same offset is taken as uniform: offsets change at most twice a year,
// never twice within hours. A block with a change in it is written through QDateTime.
constexpr int64_t kBlockMs = 6 * 3600000;

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Proleptic Gregorian date of a day count since 1/1/1970.
void CivilFromDays(int64_t z, int64_t& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

char* Two(int v, char* out)
{
    out[0] = char('0' + v / 10);
    out[1] = char('0' + v % 10);
    return out + 2;
}

char* Copy(const QByteArray& text, char* out)
{
    std::memcpy(out, text.constData(), size_t(text.size()));
    return out + text.size();
}

}  // namespace

TReportRows::TReportRows(std::vector<ReportSeries> series) : series_(std::move(series))
{
    const size_t n = series_.size();
    std::vector<const QPointF*> data(n, nullptr);
    std::vector<int> size(n, 0);
    size_t total = 0;
    for (size_t k = 0; k < n; ++k) {
        if (series_[k].points) {
            data[k] = series_[k].points->constData();
            size[k] = int(series_[k].points->size());
            total = std::max(total, size_t(size[k]));
        }
    }
    times_.reserve(total);
    cells_.reserve(total * n);

    std::vector<int> cursor(n, 0);
    std::vector<int> run(n, 0);
    for (;;) {
        double t = std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < n; ++k)
            if (cursor[k] < size[k])
                t = std::min(t, data[k][cursor[k]].x());
        if (std::isinf(t))
            break;
        // Every series takes all of its points at this time; the time repeats as often as
        // the series with the most of them needs.
        int rows = 0;
        for (size_t k = 0; k < n; ++k) {
            int c = 0;
            while (cursor[k] + c < size[k] && data[k][cursor[k] + c].x() == t)
                ++c;
            run[k] = c;
            rows = std::max(rows, c);
        }
        for (int r = 0; r < rows; ++r) {
            times_.push_back(t);
            for (size_t k = 0; k < n; ++k)
                cells_.push_back(r < run[k] ? cursor[k] + r : -1);
        }
        for (size_t k = 0; k < n; ++k)
            cursor[k] += run[k];
    }
}

QString TReportRows::TimeText(int row) const { return ReportTimeText(RowTime(row)); }

QString TReportRows::CellText(int row, int series) const
{
    return HasValue(row, series) ? ReportValueText(Value(row, series)) : QString();
}

QString ReportTimeText(double chartTime)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(chartTime)).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString ReportValueText(double value)
{
    char text[32];
    return QString::fromLatin1(text, WriteReportValue(value, text) - text);
}

char* TReportTimeWriter::Write(double chartTime, char* out)
{
    const int64_t ms = std::llround(chartTime);
    const int64_t block = FloorDiv(ms, kBlockMs);
    if (block != block_) {
        block_ = block;
        const int64_t start = block * kBlockMs;
        const int first = QDateTime::fromMSecsSinceEpoch(start).offsetFromUtc();
        const int last = QDateTime::fromMSecsSinceEpoch(start + kBlockMs - 1).offsetFromUtc();
        blockUniform_ = first == last;
        offsetMs_ = int64_t(first) * 1000;
    }
    const int64_t local = ms + offsetMs_;
    const int64_t day = FloorDiv(local, kMsPerDay);
    if (blockUniform_ && day != day_) {
        int64_t year;
        int month, dayOfMonth;
        CivilFromDays(day, year, month, dayOfMonth);
        if (year >= 0 && year <= 9999) {
            char* p = Two(dayOfMonth, date_);
            *p++ = '/';
            p = Two(month, p);
            *p++ = '/';
            p = Two(int(year / 100), p);
            p = Two(int(year % 100), p);
            *p = ' ';
            day_ = day;
        }
    }
    if (!blockUniform_ || day != day_)
        return Copy(ReportTimeText(chartTime).toLatin1(), out);

    std::memcpy(out, date_, sizeof date_);
    const int seconds = int((local - day * kMsPerDay) / 1000);
    char* p = Two(seconds / 3600, out + sizeof date_);
    *p++ = ':';
    p = Two(seconds / 60 % 60, p);
    *p++ = ':';
    return Two(seconds % 60, p);
}

char* WriteReportValue(double value, char* out)
{
    const float single = float(value);
    const double v = single;  // exact
    const double magnitude = std::fabs(v);
    if (std::isnan(single))
        return Copy(QByteArrayLiteral("NAN"), out);
    if (std::isinf(single))
        return Copy(single < 0 ? QByteArrayLiteral("-INF") : QByteArrayLiteral("INF"), out);
    if (magnitude >= 1e7)
        return Copy(QByteArray::number(v, 'E', 6), out);
    // Seven significant digits, at most two of them after the point: rounded once, half away
    // from zero, from the exact single value (scaling by 100 stays exact in a double).
    const int64_t pad = magnitude < 1e5 ? 1 : magnitude < 1e6 ? 10 : 100;
    const int64_t hundredths = std::llround(v * double(100 / pad)) * pad;
    if (hundredths < 0)
        *out++ = '-';
    uint64_t u = uint64_t(hundredths < 0 ? -hundredths : hundredths);
    const int cents = int(u % 100);
    u /= 100;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *out++ = digits[--n];
    *out++ = '.';
    return Two(cents, out);
}

QString CsvField(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteReportCsv(QIODevice& out, const QString& timeHeading, const TReportRows& rows, QString* error,
                    const CsvProgress& progress)
{
    auto fail = [&]() {
        if (error)  // never empty: an empty error means a cancel
            *error = out.errorString().isEmpty() ? QStringLiteral("write error") : out.errorString();
        return false;
    };
    QString heading = CsvField(timeHeading) + QLatin1Char(',');
    for (int k = 0; k < rows.SeriesCount(); ++k)
        heading += CsvField(rows.Title(k)) + QLatin1Char(',');
    heading += QStringLiteral("\r\n");
    const QByteArray head = heading.toUtf8();
    if (out.write(head) != head.size())
        return fail();

    // Lines are built as bytes in one buffer, handed to the device a block at a time.
    constexpr size_t kBlock = 1 << 20;
    const int series = rows.SeriesCount();
    const size_t longestLine = 32 + size_t(series) * 25 + 2;
    std::vector<char> buffer(kBlock + longestLine);
    size_t used = 0;
    TReportTimeWriter times;
    const int total = rows.RowCount();
    for (int r = 0; r < total; ++r) {
        char* p = times.Write(rows.RowTime(r), buffer.data() + used);
        *p++ = ',';
        for (int k = 0; k < series; ++k) {
            if (rows.HasValue(r, k))
                p = WriteReportValue(rows.Value(r, k), p);
            *p++ = ',';
        }
        *p++ = '\r';
        *p++ = '\n';
        used = size_t(p - buffer.data());
        if (used >= kBlock) {
            if (out.write(buffer.data(), qint64(used)) != qint64(used))
                return fail();
            used = 0;
            if (progress && !progress(r + 1, total)) {
                if (error)
                    error->clear();
                return false;
            }
        }
    }
    if (out.write(buffer.data(), qint64(used)) != qint64(used))
        return fail();
    if (progress)
        progress(total, total);
    return true;
}

bool WriteReportCsv(const QString& path, const QString& timeHeading, const TReportRows& rows, QString* error,
                    const CsvProgress& progress)
{
    QSaveFile file(path);
    auto fail = [&]() {
        if (error)
            *error = QStringLiteral("Fajl %1 se ne moze upisati: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    QString problem;
    if (!WriteReportCsv(file, timeHeading, rows, &problem, progress)) {
        if (problem.isEmpty()) {  // cancelled
            if (error)
                error->clear();
            file.cancelWriting();
            return false;
        }
        return fail();
    }
    if (!file.commit())
        return fail();
    return true;
}

}  // namespace tarvo
