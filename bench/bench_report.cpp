// The report chart window over one year of one-minute rows of 8 channels in the archive
// (4.2 million points): building the window (reading the channels), its first paint, a
// repaint, a zoom with its repaint, and the resident memory of the open window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "db/DbInit.h"
#include "db/Schema.h"
#include "reports/PointSeries.h"
#include "reports/Report.h"
#include "reports/ReportRequest.h"
#include "QtBenchMain.h"

using namespace tarvo;

namespace {

// Times here are in days, as `DaysNow` and the `k / 1440.0` step in `YearDatabase` show, so one
// minute is 1/1440 and `kStart` lies 365 days before `kEnd`.
constexpr int kChannels = 8;
constexpr int kYearMinutes = 365 * 1440;
constexpr double kEnd = 45000;  // 15/03/2023
constexpr double kStart = kEnd - 365;

void Exec(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

// The demo database with a report of 8 channels and a year of their rows in the archive.
QString YearDatabase()
{
    static QTemporaryDir dir;
    // Cached for the process: the first call builds the year of rows, and every later call returns
    // the same file without touching it.
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("Dudured.ido"));
    dbinit::CreateDatabase(path, true, true);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(schema::Driver, QStringLiteral("bench-report"));
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError(db.lastError().text());
        QSqlQuery q(db);
        Exec(q, QStringLiteral("BEGIN"));
        // Empties both tables so that the report inserted next, with its eight channels, is the
        // only one left.
        Exec(q, QStringLiteral("DELETE FROM Kanali"));
        Exec(q, QStringLiteral("DELETE FROM Izvestaji"));
        Exec(q, QStringLiteral(
                    "INSERT INTO Izvestaji (ID_Izvestaja, Naziv, Maximum, Minimum) VALUES (1, 'Godina', 100, 0)"));
        for (int v = 1; v <= kChannels; ++v) {
            Exec(q,
                 QStringLiteral("INSERT INTO Kanali (ID_Value, ID_Izvestaja, Opis) VALUES (%1, 1, 'Kanal %1')").arg(v));
            // The recursive `m` counts k from 0 to 525,599, one row per minute from `kStart`. The
            // ID is v × 525,600 + k, so channels never collide: v=1 ends at 1,051,199 and v=2
            // starts at 1,051,200. Values stay near 20 + 5v, for example about 25 to 30 for
            // channel 1.
            Exec(q, QStringLiteral("WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < %1) "
                                   "INSERT INTO ArhivaMerenja (ID_Value, Vreme, ID, Vrednost, Status) "
                                   "SELECT %2, %3 + k / 1440.0, %2 * %4 + k, "
                                   "20 + 5 * %2 + 4 * sin(k / 400.0) + (k % 21) / 20.0, 0 FROM m")
                        .arg(kYearMinutes - 1)
                        .arg(v)
                        .arg(kStart, 0, 'f', 1)
                        .arg(kYearMinutes));
        }
        Exec(q, QStringLiteral("COMMIT"));
        // The query is released before the connection closes, because `removeDatabase` expects no
        // query still using it. The `db` handle itself goes out of scope at the end of the block.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-report"));
    return path;
}

// Reads VmRSS (in kB) from `/proc/self/status` and divides by 1024, truncating. For example,
// "VmRSS:   204800 kB" gives 200. It returns 0 when the file or the line is absent.
long ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
    return 0;
}

struct YearReport {
    TDModule db;

    YearReport()
    {
        db.Connect(YearDatabase());
        // Moves the report table to its first row, the only report `YearDatabase` leaves, then
        // refreshes the channels, before any window is made.
        db.ADOTableIzvestaji.First();
        db.ADOTableKanali.Refresh();
        ReportTitle = QStringLiteral("Godina");
        ReportSubtitle = QStringLiteral("Izvestaj po vremenu:");
        ReportStart = kStart;
        ReportEnd = kEnd;
    }
    std::unique_ptr<TReportForm> Make() { return MakeReportWindow(nullptr, db); }

    // Total points over all series of the window's chart, summed from each `TPointSeries`.
    static long Points(const TReportForm& form)
    {
        long n = 0;
        for (QAbstractSeries* s : form.DBChart_Report->series())
            n += qobject_cast<TPointSeries*>(s)->Points().size();
        return n;
    }
    static void Paint(TReportForm& form)
    {
        // The painter is declared after the image, so it is destroyed first and ends painting
        // while the image still exists.
        QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        form.render(&painter);
    }
};

// Reading the 8 channels: the report menu entry's set-up, before the window is shown.
void BM_ReportBuild(benchmark::State& state)
{
    YearReport report;
    long points = 0;
    for (auto _ : state) {
        auto form = report.Make();
        points = YearReport::Points(*form);
        // Destroying the window is left out of the timing, so each iteration times only `Make`.
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = double(points);
    // Expects 8 × 525,600 = 4,204,800 points.
    if (points != long(kChannels) * kYearMinutes)
        state.SkipWithError("points are missing");
}
BENCHMARK(BM_ReportBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

// The window's first paint: shown, laid out, and every series drawn once (thinned) from cold.
void BM_ReportFirstPaint(benchmark::State& state)
{
    YearReport report;
    long resident = 0;
    for (auto _ : state) {
        // The window is built outside the timing; only show, one event-loop pass and the paint are
        // timed.
        state.PauseTiming();
        auto form = report.Make();
        state.ResumeTiming();
        form->show();
        QApplication::processEvents();
        YearReport::Paint(*form);
        state.PauseTiming();
        // Keeps the highest resident size seen across the iterations.
        resident = std::max(resident, ResidentMb());
        form.reset();
        // Lets events caused by the destruction run outside the timing, before the next window is
        // made.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = double(resident);
}
BENCHMARK(BM_ReportFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

// Repaints of the open window, and a zoom to the middle half followed by its repaint (the
// thinning runs again over the visible points).
void BM_ReportRepaintAndZoom(benchmark::State& state)
{
    YearReport report;
    auto form = report.Make();
    form->show();
    QApplication::processEvents();
    YearReport::Paint(*form);
    const bool zoom = state.range(0) != 0;
    for (auto _ : state) {
        if (zoom) {
            const QRectF plot = form->DBChart_Report->plotArea();
            // Trims a quarter of the plot width from each side. With a plot 800 wide, the zoom
            // covers x+200 to x+600, the middle half.
            form->DBChart_Report->zoomIn(plot.adjusted(plot.width() / 4, 0, -plot.width() / 4, 0));
            form->DBChart_ReportZoom();
        }
        YearReport::Paint(*form);
        if (zoom) {
            state.PauseTiming();
            // The undo and its repaint are not timed, so every iteration zooms from the full year.
            form->DBChart_ReportUndoZoom();
            YearReport::Paint(*form);
            state.ResumeTiming();
        }
    }
    state.counters["resident_MB"] = double(ResidentMb());
}
// Arg 0 times repaints alone; arg 1 times zoom plus repaint.
BENCHMARK(BM_ReportRepaintAndZoom)->Arg(0)->Arg(1)->ArgNames({"zoom"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarvo::bench::RunQtBenchmarks(argc, argv); }
