// The report's CSV file over a year of one-minute rows for 8 channels (4.2 million points in
// ArhivaMerenja), against the sqlite3 shell writing the same rows with the same stored query
// ("sqlite3 -csv", same folder):
//   BM_Sqlite3Csv          the shell runs SelectArhivaMerenja for each channel into one file
//   BM_ReportCsvWrite      our writer, from the rows already in memory
//   BM_ReportCsvFromDb     the whole way: the 8 channels read as the report window reads them,
//                          the time-aligned rows built, the file written
// The last two report their time as a ratio of the shell's: vs_sqlite3 of the wall-clock times,
// cpu_vs_sqlite3 of the processor times, which a busy machine disturbs less (the target is at
// most 1.5). The table benchmark opens the table window over the same rows.
#include <benchmark/benchmark.h>

#include <QChart>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "QtBenchMain.h"
#include "reports/Kanal.h"
#include "reports/PointSeries.h"
#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "db/DbInit.h"
#include "db/Schema.h"
#include "reports/ReportRows.h"
#include "reports/TableReport.h"

using namespace tarvo;

namespace {

constexpr int kChannels = 8;
// 365 days of 1440 minutes each gives 525600 rows per channel, or 4,204,800 points across the 8
// channels.
constexpr int kYearMinutes = 525600;
constexpr double kStart = 45000;  // 15/03/2023 00:00
// 525600 / 1440.0 is exactly 365, so the window is 45000 to 45365 in day units.
const double kEnd = kStart + kYearMinutes / 1440.0;

// One temporary folder serves the whole run for the database and every output file; as a
// function-local static it is created on first use and removed when the program exits.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The year database, built once per run with one statement.
QString YearDatabase()
{
    // An empty path means the database is not built yet; once it is built, later calls return the
    // path at once.
    static QString path;
    if (!path.isEmpty())
        return path;
    path = Dir().filePath(QStringLiteral("Dudured.ido"));
    dbinit::CreateDatabase(path, true, true);
    std::fprintf(stderr, "building a year of 8 channels...\n");
    QSqlDatabase db = QSqlDatabase::addDatabase(schema::Driver, QStringLiteral("bench-build"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    // m counts minutes 0 to 525599 and v counts channels 1 to 8, and their cross join inserts one
    // row per minute per channel. ID = i*8 + id keeps keys unique: for i=2 and id=3 it gives 19.
    // Vrednost cycles from 15.0 to 84.9; for i=0 and id=1, 11 % 700 = 11, which gives 16.1.
    const QString fill =
        QStringLiteral(
            "WITH RECURSIVE m(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM m WHERE i < %1), "
            "v(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM v WHERE id < %2) "
            "INSERT INTO ArhivaMerenja (ID_Value, Vreme, ID, Vrednost, Status) "
            "SELECT id, %3 + i / 1440.0, i * %2 + id, 15 + ((i * 37 + id * 11) %% 700) / 10.0, 0 FROM m, v")
            .arg(kYearMinutes - 1)
            .arg(kChannels)
            .arg(kStart);
    // The template writes SQL's modulo as "%%" and turns it into "%" only after the .arg calls.
    // The whole insert is one transaction, and any failing step throws with the query's last
    // error.
    if (!q.exec(QStringLiteral("BEGIN")) || !q.exec(QString(fill).replace(QStringLiteral("%%"), QStringLiteral("%"))) ||
        !q.exec(QStringLiteral("COMMIT")))
        throw DbError(q.lastError().text());
    // The query and the database handle are dropped before removeDatabase, which otherwise finds
    // the connection still in use.
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-build"));
    return path;
}

// The 8 channels as the report window has them: one TKanal each over the archive.
struct Channels {
    // Field order matters: the channels are declared last, so they are destroyed before the owner,
    // chart and data module they refer to.
    TDModule dm;
    QChart chart;
    QObject owner;
    std::vector<std::unique_ptr<TKanal>> channels;
    // Each entry holds a pointer into a channel's point list, so it is valid only while channels
    // lives.
    std::vector<ReportSeries> series;

    Channels()
    {
        dm.Connect(YearDatabase());
        for (int id = 1; id <= kChannels; ++id) {
            channels.push_back(std::make_unique<TKanal>(&owner, QStringLiteral("Report"), QColor(Qt::red),
                                                        QStringLiteral("Kanal %1").arg(id), DateTimeFromDays(kStart),
                                                        DateTimeFromDays(kEnd), id, &chart,
                                                        QStringLiteral("SelectArhivaMerenja"), dm.ADOConnection1));
            // Built right after each push, so it always points at the channel just added.
            series.push_back({channels.back()->Series()->name(), &channels.back()->Series()->Points()});
        }
    }
};

// Read from the database once and shared by the write, rows-build and table benchmarks, which
// keeps the reading cost out of their loops.
Channels& Year()
{
    static Channels channels;
    return channels;
}

// Set by BM_Sqlite3Csv and read by Compare. They stay 0 when the shell benchmark does not run, and
// then the ratio counters are left out.
double sqliteSeconds = 0, sqliteCpuSeconds = 0;

// For example, 2 s and 500000 µs give 2.5.
double Seconds(const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; }

// Processor time of this process, or of its ended children.
double CpuSeconds(int who)
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, which
    // waitForFinished ensures.
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void BM_Sqlite3Csv(benchmark::State& state)
{
    const QString db = YearDatabase();
    TConnection connection;
    connection.Open(db);
    // The first step of the stored query is the SQL text with its named parameters, the same text
    // the report window runs.
    const QString text = connection.Query(QStringLiteral("SelectArhivaMerenja")).Steps.at(0);
    connection.Close();
    QString sql;
    // The shell gets plain SQL, so the parameters are replaced as text; 17 significant digits keep
    // the bounds equal to the doubles used by the report. The eight statements go to the shell as
    // one argument.
    for (int id = 1; id <= kChannels; ++id)
        sql += QString(text)
                   .replace(QStringLiteral(":id_value"), QString::number(id))
                   .replace(QStringLiteral(":start"), QString::number(kStart, 'g', 17))
                   .replace(QStringLiteral(":end"), QString::number(kEnd, 'g', 17)) +
               QStringLiteral(";\n");
    const QString out = Dir().filePath(QStringLiteral("sqlite3.csv"));
    double total = 0;
    int n = 0;
    // Children's processor time before the loop is the baseline, so only these runs are counted.
    const double cpu = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess p;
        // The file is truncated on each run, so every pass writes the whole output.
        p.setStandardOutputFile(out);
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, sql});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
        // Wall time covers starting the process too, and it is reported as manual time.
        const double s = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    // Means per iteration: with Iterations(3), the totals are divided by 3.
    sqliteSeconds = total / n;
    sqliteCpuSeconds = (CpuSeconds(RUSAGE_CHILDREN) - cpu) / n;
    state.counters["cpu_s"] = sqliteCpuSeconds;
}

void Compare(benchmark::State& state, double seconds, double cpuSeconds, int iterations)
{
    // The arguments are totals: 3 iterations taking 1.2 s in all give 0.4 s each, and against a
    // shell time of 0.5 s that gives vs_sqlite3 = 0.8.
    state.counters["cpu_s"] = cpuSeconds / iterations;
    if (sqliteSeconds > 0)
        state.counters["vs_sqlite3"] = seconds / iterations / sqliteSeconds;
    if (sqliteCpuSeconds > 0)
        state.counters["cpu_vs_sqlite3"] = cpuSeconds / iterations / sqliteCpuSeconds;
}

void BM_ReportCsvWrite(benchmark::State& state)
{
    // The rows are built once outside the loop, so only the writing is timed.
    const TReportRows rows(Year().series);
    const QString out = Dir().filePath(QStringLiteral("report.csv"));
    double total = 0;
    int n = 0;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!WriteReportCsv(out, QStringLiteral("Vreme"), rows, &error))
            state.SkipWithError(error.toStdString().c_str());
        const double s = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    // RUSAGE_SELF covers every thread of this process, not only the writer.
    Compare(state, total, CpuSeconds(RUSAGE_SELF) - cpu, n);
    state.counters["rows"] = rows.RowCount();
}

void BM_ReportCsvFromDb(benchmark::State& state)
{
    // Builds the database before the loop, so its one-time cost stays out of the timing.
    YearDatabase();
    const QString out = Dir().filePath(QStringLiteral("report.csv"));
    double total = 0;
    int n = 0;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // A fresh read of all 8 channels on each pass. The timer is read before this object is
        // destroyed, so destruction counts toward processor time but not toward wall time.
        Channels channels;
        const TReportRows rows(channels.series);
        QString error;
        if (!WriteReportCsv(out, QStringLiteral("Vreme"), rows, &error))
            state.SkipWithError(error.toStdString().c_str());
        const double s = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    Compare(state, total, CpuSeconds(RUSAGE_SELF) - cpu, n);
}

void BM_ReportRowsBuild(benchmark::State& state)
{
    const auto& series = Year().series;
    // No manual time here: the library times the loop, and each pass builds the time-aligned rows
    // from the shared channels.
    for (auto _ : state)
        benchmark::DoNotOptimize(TReportRows(series).RowCount());
}

void BM_TableReportOpen(benchmark::State& state)
{
    const auto& series = Year().series;
    const QStringList titles{QStringLiteral("Godina"), QStringLiteral("Izvestaj po vremenu:"),
                             QStringLiteral("15/03/2023 00:00 - 14/03/2024 00:00")};
    for (auto _ : state) {
        TTableReportForm form(nullptr, series, titles);
        form.show();
        // Lets the show and layout events run, so the window's first layout is part of each pass.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.isVisible());
    }
}

}  // namespace

// Benchmarks run in registration order, so the shell baseline exists before the two ratio
// benchmarks. The iteration counts are fixed and small because each pass handles the full year.
BENCHMARK(BM_Sqlite3Csv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportCsvWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportCsvFromDb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReportRowsBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReportOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tarvo::bench::RunQtBenchmarks(argc, argv); }
