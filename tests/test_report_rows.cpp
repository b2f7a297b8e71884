// The time-aligned rows of a report and the CSV file written from them: row times and cells for
// shared, interleaved and repeated times, the value and time texts, the file byte for byte, and
// a write that fails or is cancelled leaving no half-written file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <unistd.h>

#include "reports/ReportRows.h"

using namespace tarvo;

namespace {

// Local times in a zone with daylight saving, so that the days it starts and ends are covered.
const bool kZone = qputenv("TZ", "Europe/Belgrade");

// Converts a local wall-clock time to milliseconds since the epoch, as a double. The conversion
// uses the TZ value set above.
double At(int y, int mo, int d, int h, int mi, int s = 0)
{
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toMSecsSinceEpoch());
}

const double kT0 = At(2017, 3, 5, 14, 0);
// One minute in milliseconds.
constexpr double kMin = 60000;

// Series whose point lists outlive the rows.
struct Fixture {
    // TReportRows receives pointers into this vector. It must not grow while rows built by Rows()
    // are still in use.
    std::vector<QList<QPointF>> points;
    std::vector<QString> titles;
    void Add(const QString& title, QList<QPointF> p)
    {
        titles.push_back(title);
        points.push_back(std::move(p));
    }
    // Pairs each title with a pointer to its point list, in the order the series were added.
    TReportRows Rows() const
    {
        std::vector<ReportSeries> series;
        for (size_t k = 0; k < points.size(); ++k)
            series.push_back({titles[k], &points[k]});
        return TReportRows(series);
    }
};

// The rows as text lines "time|cell|cell", through the text functions the table uses.
QStringList Lines(const TReportRows& rows)
{
    // Joins each row with '|'. A cell with no value adds an empty field, e.g. "…|2.00|".
    QStringList lines;
    for (int r = 0; r < rows.RowCount(); ++r) {
        QStringList cells{rows.TimeText(r)};
        for (int k = 0; k < rows.SeriesCount(); ++k)
            cells << rows.CellText(r, k);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Returns the marker "<missing>" so that a missing file never equals an expected empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The temporary folder is removed when this returns, after the file has already been read into
// memory.
QByteArray Csv(const TReportRows& rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    QString error;
    EXPECT_TRUE(WriteReportCsv(path, QStringLiteral("Vreme"), rows, &error)) << error.toStdString();
    return ReadAll(path);
}

// A has points at minutes 0, 1 and 3, B at minutes 0, 2, 3 and 4. The union of times is minutes 0
// to 4, giving five rows; minutes 0 and 3 fill both cells.
TEST(ReportRows, SharedAndInterleavedTimesGiveOneRowPerTime)
{
    Fixture f;
    f.Add("A", {{kT0, 1}, {kT0 + kMin, 2}, {kT0 + 3 * kMin, 4}});
    f.Add("B", {{kT0, 10}, {kT0 + 2 * kMin, 30}, {kT0 + 3 * kMin, 40}, {kT0 + 4 * kMin, 50}});
    EXPECT_EQ(Lines(f.Rows()),
              QStringList({"05/03/2017 14:00:00|1.00|10.00", "05/03/2017 14:01:00|2.00|", "05/03/2017 14:02:00||30.00",
                           "05/03/2017 14:03:00|4.00|40.00", "05/03/2017 14:04:00||50.00"}));
}

TEST(ReportRows, RepeatedTimeKeepsEveryPoint)
{
    Fixture f;
    // A repeats 14:01 three times, B twice, C not at all: three rows at 14:01, each series
    // filling as many of them as it has points, and every later point still placed.
    f.Add("A", {{kT0, 1}, {kT0 + kMin, 2}, {kT0 + kMin, 3}, {kT0 + kMin, 4}, {kT0 + 2 * kMin, 5}});
    f.Add("B", {{kT0 + kMin, 20}, {kT0 + kMin, 21}, {kT0 + 2 * kMin, 22}});
    f.Add("C", {{kT0 + kMin, 30}, {kT0 + 3 * kMin, 31}});
    const TReportRows rows = f.Rows();
    EXPECT_EQ(Lines(rows), QStringList({"05/03/2017 14:00:00|1.00||", "05/03/2017 14:01:00|2.00|20.00|30.00",
                                        "05/03/2017 14:01:00|3.00|21.00|", "05/03/2017 14:01:00|4.00||",
                                        "05/03/2017 14:02:00|5.00|22.00|", "05/03/2017 14:03:00|||31.00"}));
    // The number of filled cells must equal the total number of points (5+3+2), so no point is
    // dropped or placed twice.
    int cells = 0;
    for (int r = 0; r < rows.RowCount(); ++r)
        for (int k = 0; k < rows.SeriesCount(); ++k)
            cells += rows.HasValue(r, k);
    EXPECT_EQ(cells, 5 + 3 + 2);
}

TEST(ReportRows, EmptySeriesAndNoSeries)
{
    Fixture none;
    EXPECT_EQ(none.Rows().RowCount(), 0);
    // With no series at all, the file holds only the time heading and its comma.
    EXPECT_EQ(Csv(none.Rows()), QByteArray("Vreme,\r\n"));

    Fixture f;
    // An empty series still gets its heading column; it just adds no rows.
    f.Add("Prazan", {});
    f.Add("Pun", {{kT0, 21.5}});
    EXPECT_EQ(Lines(f.Rows()), QStringList({"05/03/2017 14:00:00||21.50"}));
    EXPECT_EQ(Csv(f.Rows()), QByteArray("Vreme,Prazan,Pun,\r\n05/03/2017 14:00:00,,21.50,\r\n"));

    // A series without a point list at all counts as empty.
    const TReportRows rows(std::vector<ReportSeries>{{QStringLiteral("X"), nullptr}});
    EXPECT_EQ(rows.SeriesCount(), 1);
    EXPECT_EQ(rows.RowCount(), 0);
}

// Values are rounded to seven significant digits and then printed with two decimals. For example
// 1234567.8 becomes 1234568, printed as "1234568.00". Above 9999999 the text switches to exponent
// form, and -0.001 prints with no minus sign.
TEST(ReportRows, ValueTexts)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {21.5, "21.50"},
        {21.75, "21.75"},
        {0, "0.00"},
        {-0.001, "0.00"},
        {-199.9, "-199.90"},
        {0.125, "0.13"},  // an exact tie rounds away from zero
        {-0.125, "-0.13"},
        {2.3449997901916504, "2.34"},  // rounded once from the single value, not twice
        {99999.99, "99999.99"},
        {123456.78, "123456.80"},  // seven significant digits
        {1234567.8, "1234568.00"},
        {9999999, "9999999.00"},
        {12345678, "1.234568E+07"},
        {-12345678, "-1.234568E+07"},
        {std::nan(""), "NAN"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
        {1e300, "INF"},  // beyond single precision
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportValueText(c.value).toStdString(), c.text) << c.value;
}

// The Qt default locale is set to German and the C locale to the first of these names that the
// system accepts. If none is accepted, the C locale stays as it was.
TEST(ReportRows, TextsIgnoreTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    Fixture f;
    f.Add("A", {{kT0, 1234.5}, {kT0 + kMin, -0.25}});
    const QByteArray csv = Csv(f.Rows());
    // Both locales are restored before the comparison, so a failing check does not leave them
    // changed for later tests.
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(before);
    EXPECT_EQ(csv, QByteArray("Vreme,A,\r\n05/03/2017 14:00:00,1234.50,\r\n05/03/2017 14:01:00,-0.25,\r\n"));
}

TEST(ReportRows, TimeWriterAgreesWithTheClockAcrossTheYear)
{
    ASSERT_TRUE(kZone);
    // The zone is in force: summer and winter offsets differ.
    ASSERT_EQ(QDateTime(QDate(2023, 7, 1), QTime(12, 0)).offsetFromUtc(), 7200);
    ASSERT_EQ(QDateTime(QDate(2023, 1, 1), QTime(12, 0)).offsetFromUtc(), 3600);
    TReportTimeWriter writer;
    // Write fills the buffer and returns the end of its text. The length of the text is that end
    // minus the start.
    char buffer[40];
    auto check = [&](double t) {
        const QByteArray fast(buffer, int(writer.Write(t, buffer) - buffer));
        ASSERT_EQ(fast, ReportTimeText(t).toLatin1()) << qint64(t);
    };
    // Every 7 minutes and 13 seconds through 2023 (both changes of the clock), then around
    // each change second by second, then times before 1970 and a leap day.
    for (double t = At(2023, 1, 1, 0, 0); t < At(2024, 1, 1, 0, 0); t += 433000)
        check(t);
    // Both times are 01:00 local time, as At gives them. Each loop checks every second from two
    // hours before the change to two hours after it.
    for (double change : {At(2023, 3, 26, 1, 0), At(2023, 10, 29, 1, 0)})
        for (double t = change - 7200000; t < change + 7200000; t += 1000)
            check(t);
    // Times before 1970 have negative milliseconds. kT0 + 999 carries a fraction of a second,
    // which the two writers must treat alike.
    for (double t : {At(1969, 12, 31, 23, 59, 59), At(1900, 1, 1, 0, 0), At(1899, 12, 30, 12, 0),
                     At(2024, 2, 29, 23, 59, 59), At(2000, 2, 29, 0, 0), kT0 + 999})
        check(t);
}

// Each data line ends with a comma after its last cell, matching the heading. An empty cell is an
// empty field, as in ",,".
TEST(ReportRows, CsvFileByteForByte)
{
    Fixture f;
    f.Add("Komora 1", {{kT0, 21.5}, {kT0 + 5 * kMin, 21.75}});
    f.Add("Komora 2", {{kT0, 22.0}});
    EXPECT_EQ(Csv(f.Rows()), QByteArray("Vreme,Komora 1,Komora 2,\r\n"
                                        "05/03/2017 14:00:00,21.50,22.00,\r\n"
                                        "05/03/2017 14:05:00,21.75,,\r\n"));
}

// A comma, a double quote, LF or CR in a title makes it quoted, with inner quotes doubled. A
// degree sign alone leaves the title as it is.
TEST(ReportRows, TitlesThatHoldSeparatorsAreQuoted)
{
    const struct {
        const char* title;
        const char* field;
    } cases[] = {
        {"Komora 1", "Komora 1"},       {"Peć, gornja", "\"Peć, gornja\""}, {"Sonda \"A\"", "\"Sonda \"\"A\"\"\""},
        {"Dva\nreda", "\"Dva\nreda\""}, {"CR\rtu", "\"CR\rtu\""},           {"Temperatura(°C)", "Temperatura(°C)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.title)).toStdString(), c.field);

    Fixture f;
    f.Add(QString::fromUtf8("Peć, gornja"), {{kT0, 1}});
    f.Add(QString::fromUtf8("Vlaga °"), {{kT0, 2}});
    // UTF-8, no byte-order mark, the quoted title one column.
    EXPECT_EQ(Csv(f.Rows()), QByteArray("Vreme,\"Pe\xc4\x87, gornja\",Vlaga \xc2\xb0,\r\n"
                                        "05/03/2017 14:00:00,1.00,2.00,\r\n"));
}

TEST(ReportRows, LongFileEqualsTheCellTexts)
{
    // More than one write block, and every cell as the table shows it.
    Fixture f;
    // Series k skips every i for which (i+k) is divisible by k+2; k=0 skips even i. For i
    // divisible by 3, its time moves k seconds later, so the series disagree on some times and
    // those times get rows of their own.
    for (int k = 0; k < 4; ++k) {
        QList<QPointF> p;
        for (int i = 0; i < 20000; ++i)
            if ((i + k) % (k + 2) != 0)
                p.append({kT0 + i * kMin + k * 1000 * (i % 3 == 0), 20 + 0.37 * i - 13 * k});
        f.Add(QStringLiteral("K%1").arg(k), p);
    }
    const TReportRows rows = f.Rows();
    // The expected file is built from Lines by turning '|' into ','. This holds because no time or
    // value text contains a '|'.
    QByteArray expected = "Vreme,K0,K1,K2,K3,\r\n";
    for (const QString& line : Lines(rows))
        expected += line.toLatin1().replace('|', ',') + ",\r\n";
    std::vector<std::pair<int, int>> calls;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    ASSERT_TRUE(WriteReportCsv(path, QStringLiteral("Vreme"), rows, nullptr, [&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    }));
    // More than 1 MiB, so the file takes more than one write block and the callback runs more than
    // once.
    EXPECT_GT(expected.size(), 1 << 20);
    EXPECT_EQ(ReadAll(path), expected);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back(), std::make_pair(rows.RowCount(), rows.RowCount()));
    // done must rise strictly from one call to the next.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_LT(calls[i - 1].first, calls[i].first);
}

// Two identical series of 60000 points each give 60000 rows. That is enough for the progress
// callback to run at least twice.
class CsvWriteFailure : public ::testing::Test {
protected:
    Fixture f;
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("izvestaj.csv"));
    void SetUp() override
    {
        QList<QPointF> p;
        for (int i = 0; i < 60000; ++i)
            p.append({kT0 + i * kMin, i * 0.5});
        f.Add(QStringLiteral("A"), p);
        f.Add(QStringLiteral("B"), p);
    }
    void PutOld()
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stari sadrzaj\r\n");
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show up.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(CsvWriteFailure, CancelKeepsTheOldFileAndLeavesNothingElse)
{
    PutOld();
    // The error is set in advance so the test can see that a cancel clears it rather than leaving
    // the old text.
    QString error = QStringLiteral("x");
    int calls = 0;
    EXPECT_FALSE(
        WriteReportCsv(target, QStringLiteral("Vreme"), f.Rows(), &error, [&](int, int) { return ++calls < 2; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ReadAll(target), QByteArray("stari sadrzaj\r\n"));
    EXPECT_EQ(Files(), QStringList{"izvestaj.csv"});

    // Without an old file, a cancel leaves no file at all.
    QFile::remove(target);
    // Refused at the very first call: no file is created at all.
    EXPECT_FALSE(WriteReportCsv(target, QStringLiteral("Vreme"), f.Rows(), &error, [](int, int) { return false; }));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(CsvWriteFailure, CompleteWriteReplacesTheOldFile)
{
    PutOld();
    QString error;
    ASSERT_TRUE(WriteReportCsv(target, QStringLiteral("Vreme"), f.Rows(), &error));
    EXPECT_TRUE(ReadAll(target).startsWith("Vreme,A,B,\r\n05/03/2017 14:00:00,0.00,0.00,\r\n"));
    EXPECT_EQ(Files(), QStringList{"izvestaj.csv"});
}

TEST_F(CsvWriteFailure, UnwritablePlaceIsAnErrorWithItsName)
{
    // One path has a missing parent folder; the other is the temporary folder itself. Each error
    // text must contain the path that was asked for.
    for (const QString& path : {dir.filePath(QStringLiteral("nema/izvestaj.csv")), dir.path()}) {
        QString error;
        EXPECT_FALSE(WriteReportCsv(path, QStringLiteral("Vreme"), f.Rows(), &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(CsvWriteFailure, ReadOnlyFileAndFolderAreLeftAlone)
{
    // The superuser can write to read-only files, so these checks would not hold for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    PutOld();
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    QString error;
    EXPECT_FALSE(WriteReportCsv(target, QStringLiteral("Vreme"), f.Rows(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(target), QByteArray("stari sadrzaj\r\n"));

    // The folder keeps read and search permission but loses write permission, so no new file can
    // be made in it.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(WriteReportCsv(dir.filePath(QStringLiteral("novi.csv")), QStringLiteral("Vreme"), f.Rows(), &error));
    // Write permission is restored so the listing below works and QTemporaryDir can delete the
    // folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Files(), QStringList{"izvestaj.csv"});
}

}  // namespace
