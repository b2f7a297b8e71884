// tarvo-report on a demo database: the CSV equal to the archived rows, titles by time and by
// work order, the PDF outputs, and every refused request ending with status 2 and no file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "ReportCommand.h"
#include "support/RunTool.h"
#include "support/TempDatabase.h"

using namespace tarvo;
using tarvo::test::RunTool;
using tarvo::test::TempDatabase;

namespace {

// Archive and Order add minute/1440 to this day number, so a minute offset becomes the fraction of
// the day. For example minute 90 lands at 01:30, outside the one-hour spans the tests ask for.
constexpr double kDay = 45000;  // 15/03/2023
// The tests expect this report's columns to be the five titles in kHeading. They also expect its
// key to be 1, since --report-id 1 must give the same bytes as --report with this name.
const QString kReport = QStringLiteral("Susara 1 - temperature");
// The time column comes first, then one title per channel. Every field, the last one too, is
// followed by a comma, and each line ends in CR LF.
const QByteArray kHeading =
    "Vreme,Programator PV,Programator SP,Programator 2PV,Klima komora 1PV,Klima komora 2PV,\r\n";

// Runs a poppler tool on path and returns its standard output as UTF-8. pdfinfo gets only the
// path; pdftotext gets -layout and "-", so the text comes out on standard output.
QString Pdf(const QString& path, const QString& tool = QStringLiteral("pdftotext"))
{
    QProcess p;
    p.start(tool, tool == QLatin1String("pdfinfo") ? QStringList{path} : QStringList{"-layout", path, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Only pdftotext is looked up. The pdfinfo call in the work-order test runs after this same check.
bool HavePoppler() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// Each test gets a fresh database. Every output is written into that database's folder, so the
// existence checks see only the files made by this test.
class ReportCmd : public ::testing::Test {
protected:
    TempDatabase db;
    QString Out(const char* name) const { return QDir(db.Dir()).filePath(QString::fromLatin1(name)); }

    // ID is minute*10+idValue, which keeps it distinct for the points Fill makes; channel 2 at
    // minute 5 gets 52. The time is printed with 17 significant digits so the day fraction reads
    // back as the same double.
    void Archive(int idValue, int minute, double value)
    {
        db.Exec(QStringLiteral("INSERT INTO ArhivaMerenja (ID_Value, Vreme, ID, Vrednost, Status) "
                               "VALUES (%1, %2, %3, %4, 0)")
                    .arg(idValue)
                    .arg(kDay + minute / 1440.0, 0, 'g', 17)
                    .arg(minute * 10 + idValue)
                    .arg(value));
    }
    // Start and End are day numbers built the same way as in Archive. Name and description are
    // spliced between single quotes in the SQL, so they must not contain one.
    void Order(int number, const QString& name, const QString& description, int startMinute, int endMinute,
               bool finished)
    {
        db.Exec(QStringLiteral("INSERT INTO RadniNalog (RedniBroj, Naziv, Opis, Program, Start, \"End\", Zavrsen) "
                               "VALUES (%1, '%2', '%3', 1, %4, %5, %6)")
                    .arg(number)
                    .arg(name, description)
                    .arg(kDay + startMinute / 1440.0, 0, 'g', 17)
                    .arg(kDay + endMinute / 1440.0, 0, 'g', 17)
                    .arg(finished ? 1 : 0));
    }
    // Interleaved and shared minutes of the first two channels; the others stay empty.
    void Fill()
    {
        // Channel 1 has points at minutes 0, 2, 4 and 90, and channel 2 at minutes 1, 2 and 5.
        // Minute 2 is shared and gives one row with both cells; the other minutes interleave and
        // give rows with one cell each.
        for (auto [id, minute, value] : {std::tuple{1, 0, 20.5},
                                         {1, 2, 21.0},
                                         {1, 4, 21.25},
                                         {2, 1, 30.25},
                                         {2, 2, 31.0},
                                         {2, 5, -1.5},
                                         {1, 90, 99.0}})
            Archive(id, minute, value);
    }
    // Returns an empty array when the file cannot be opened. A missing output therefore never
    // equals any of the non-empty expected texts.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QByteArray kFirstHour = kHeading +
                              "15/03/2023 00:00:00,20.50,,,,,\r\n"
                              "15/03/2023 00:01:00,,30.25,,,,\r\n"
                              "15/03/2023 00:02:00,21.00,31.00,,,,\r\n"
                              "15/03/2023 00:04:00,21.25,,,,,\r\n"
                              "15/03/2023 00:05:00,,-1.50,,,,\r\n";

TEST_F(ReportCmd, CsvByTimeHoldsTheArchivedRowsOfTheSpan)
{
    Fill();
    const auto r = RunTool("tarvo-report", {db.Path(), "--report", kReport, "--from", "15/03/2023 00:00:00", "--to",
                                            "15/03/2023 01:00:00", "--csv", Out("r.csv")});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(Read(Out("r.csv")), kFirstHour);

    // Standard output, the report named by its key.
    const auto s = RunTool("tarvo-report", {db.Path(), "--report-id", "1", "--from", "15/03/2023 00:00:00", "--to",
                                            "15/03/2023 01:00:00", "--csv", "-"});
    // With "-" as the CSV path, the same bytes go to standard output instead of a file.
    EXPECT_EQ(s.rc, 0) << s.err;
    EXPECT_EQ(QByteArray::fromStdString(s.out), kFirstHour);
}

TEST_F(ReportCmd, ByWorkOrderTakesTheOrdersSpanAndTitles)
{
    Fill();
    // The order spans minutes 1 to 4. The expected CSV keeps the rows at 00:01 and 00:04 and drops
    // those at minutes 0 and 5, so both ends of the order's span are included.
    Order(12, "Serija A", "Sušenje bukve", 1, 4, true);
    const auto r = RunTool("tarvo-report", {db.Path(), "--report", kReport, "--work-order", "12", "--csv", Out("r.csv"),
                                            "--table-pdf", Out("t.pdf"), "--pdf", Out("c.pdf")});
    // ASSERT rather than EXPECT, so the PDF checks below do not run on outputs from a failed
    // command.
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(Read(Out("r.csv")), kHeading +
                                      "15/03/2023 00:01:00,,30.25,,,,\r\n"
                                      "15/03/2023 00:02:00,21.00,31.00,,,,\r\n"
                                      "15/03/2023 00:04:00,21.25,,,,,\r\n");
    // The CSV check above always runs; the PDF contents are checked only when pdftotext is on the
    // PATH.
    if (!HavePoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString table = Pdf(Out("t.pdf"));
    // The table PDF must hold the title "report: order name ID:number", the order's description,
    // the span to the minute, a value cell and the page footer.
    for (const QString& line :
         {QStringLiteral("Susara 1 - temperature: Serija A ID:12"), QStringLiteral("Sušenje bukve"),
          QStringLiteral("15/03/2023 00:01 - 15/03/2023 00:04"), QStringLiteral("30.25"), QStringLiteral("str. 1/1")})
        EXPECT_TRUE(table.contains(line)) << line.toStdString() << "\n" << table.toStdString();
    // pdfinfo's "Pages:" line must read 1, so the chart fits on a single page.
    EXPECT_TRUE(Pdf(Out("c.pdf"), "pdfinfo").contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString chart = Pdf(Out("c.pdf"));
    EXPECT_TRUE(chart.contains("Susara 1 - temperature: Serija A ID:12")) << chart.toStdString();
    EXPECT_TRUE(chart.contains("Programator PV"));  // the legend
}

TEST_F(ReportCmd, RefusedRequestsEndWithStatusTwoAndWriteNothing)
{
    Fill();
    // An unfinished order with a zero-length span, used by the "not finished" case.
    Order(7, "Otvoren", "", 0, 0, false);
    // 4096 bytes of 'x' that are not a database. Opening it must fail with a message that names
    // the file.
    QFile garbage(Out("garbage.ido"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    // The span and all three outputs are added to every case, so a refused request that still
    // wrote something is caught.
    const QStringList span{"--from", "15/03/2023 00:00:00", "--to", "15/03/2023 01:00:00"};
    const QStringList outputs{"--csv", Out("r.csv"), "--pdf", Out("c.pdf"), "--table-pdf", Out("t.pdf")};
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {QStringList{db.Path(), "--report", "Nema ga"} + span, "no report named \"Nema ga\""},
        {QStringList{db.Path(), "--report-id", "99"} + span, "no report with ID_Izvestaja 99"},
        {{db.Path(), "--report-id", "1", "--work-order", "5"}, "no work order 5"},
        {{db.Path(), "--report-id", "1", "--work-order", "7"}, "work order 7 is not finished"},
        {{db.Path(), "--report-id", "1", "--from", "15/03/2023 01:00:00", "--to", "15/03/2023 00:00:00"},
         "is not before the end"},
        {{db.Path(), "--report-id", "1", "--from", "15/03/2023 01:00:00", "--to", "15/03/2023 01:00:00"},
         "is not before the end"},
        {QStringList{Out("missing.ido"), "--report-id", "1"} + span, "no such file"},
        {QStringList{Out("garbage.ido"), "--report-id", "1"} + span, "garbage.ido"},
        {QStringList{db.Path(), "--report-id", "1", "--from", "15/03/2023"}, "--from needs a time"},
        {QStringList{db.Path(), "--report-id", "1", "--from", "15/03/2023 00:00:00"}, "--from and --to go together"},
        {QStringList{db.Path(), "--report-id", "1", "--report", kReport} + span, "one of --report and --report-id"},
        {QStringList{db.Path(), "--report-id", "1", "--work-order", "12"} + span, "either --from and --to or"},
        {QStringList{db.Path()} + span, "one of --report and --report-id"},
        {QStringList{db.Path(), "--report-id", "1", "--bogus", "1"} + span, "unknown option --bogus"},
    };
    // Output files are never removed between cases. A wrongful write in one case therefore also
    // fails the existence checks of every later case.
    for (const auto& c : cases) {
        const auto r = RunTool("tarvo-report", c.args + outputs);
        EXPECT_EQ(r.rc, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        for (const char* file : {"r.csv", "c.pdf", "t.pdf"})
            EXPECT_FALSE(QFile::exists(Out(file))) << c.message << ": " << file;
    }
}

TEST_F(ReportCmd, ReportWithoutChannelsGivesTheHeadingOnly)
{
    // A report with no rows in Kanali.
    db.Exec("INSERT INTO Izvestaji (Naziv, Maximum, Minimum) VALUES ('Prazan', 100, 0)");
    Fill();
    // This case runs ParseArgs and Run inside the test process instead of starting the tool.
    reportcmd::Options o;
    QString error;
    ASSERT_TRUE(reportcmd::ParseArgs({db.Path(), "--report", "Prazan", "--from", "15/03/2023 00:00:00", "--to",
                                      "15/03/2023 01:00:00", "--csv", Out("r.csv")},
                                     o, &error))
        << error.toStdString();
    EXPECT_EQ(reportcmd::Run(o, stdout, stderr), 0);
    // With no channels, the CSV holds the time heading alone, with its trailing comma.
    EXPECT_EQ(Read(Out("r.csv")), QByteArray("Vreme,\r\n"));
}

TEST_F(ReportCmd, UnwritableOutputIsAnErrorOfItsOwn)
{
    Fill();
    // The folder nema does not exist, so the CSV cannot be created. The exit status is 1, which
    // keeps write errors apart from the status 2 of refused requests.
    const auto r = RunTool("tarvo-report", {db.Path(), "--report-id", "1", "--from", "15/03/2023 00:00:00", "--to",
                                            "15/03/2023 01:00:00", "--csv", Out("nema/r.csv")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("nema/r.csv"), std::string::npos) << r.err;
    // Each PDF option must fail the same way, with a message naming the path and saying it cannot
    // be written.
    for (const char* option : {"--pdf", "--table-pdf"}) {
        const auto p = RunTool("tarvo-report", {db.Path(), "--report-id", "1", "--from", "15/03/2023 00:00:00", "--to",
                                                "15/03/2023 01:00:00", option, Out("nema/c.pdf")});
        EXPECT_EQ(p.rc, 1) << option;
        EXPECT_NE(p.err.find("nema/c.pdf cannot be written"), std::string::npos) << p.err;
    }
}

TEST_F(ReportCmd, PdfReplacesAnOlderFileWhole)
{
    Fill();
    QFile old(Out("t.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const auto r = RunTool("tarvo-report", {db.Path(), "--report-id", "1", "--from", "15/03/2023 00:00:00", "--to",
                                            "15/03/2023 01:00:00", "--table-pdf", Out("t.pdf")});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(Read(Out("t.pdf")).startsWith("%PDF"));
    // No file matching *.part may remain in the folder after a successful replace.
    EXPECT_EQ(QDir(db.Dir()).entryList({"*.part"}, QDir::Files), QStringList());
}

}  // namespace
