// The table report: its cells from the time-aligned rows (interleaved times, no points, the same
// cells as the CSV file), its texts at every show, and its print to PDF with the title lines,
// the print date, page numbers, the printer's orientation and a cancel.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "dialogs/Strings.h"
#include "reports/TableReport.h"
#include "widgets/RunModal.h"

using namespace tarvo;

namespace {

// Start time of every test series, in milliseconds since the epoch, which is the x unit the report
// reads points in. It is built in local time, and the expected time cells match it in local time,
// so the grids compare equal in any time zone.
const double kT0 = double(QDateTime(QDate(2017, 3, 5), QTime(14, 0)).toMSecsSinceEpoch());
// One minute in the same millisecond unit, so kT0 + 2 * kMin is the point two minutes after the
// start.
constexpr double kMin = 60000;
// Title lines handed to every form. The third is the span line: the zoom test replaces it, and the
// long-print test looks for it on the last page.
const QStringList kTitles{QStringLiteral("Susara 1 - temperature"), QStringLiteral("Izvestaj po vremenu:"),
                          QStringLiteral("05/03/2017 14:00 - 05/03/2017 18:00")};

// Owns the point lists and titles behind a test report. Report() hands out addresses into points,
// so a Series must outlive every form built from it. It must also not be grown after Report() is
// called, because a push_back can move the vector's elements and leave those addresses dangling.
struct Series {
    std::vector<QList<QPointF>> points;
    std::vector<QString> titles;
    // Keeps each title and its list at the same index; the list is taken by value and moved in.
    void Add(const QString& title, QList<QPointF> p)
    {
        titles.push_back(title);
        points.push_back(std::move(p));
    }
    // Pairs each title with the address of its stored list, so ReportSeries receives a pointer and
    // not a copy of the points.
    std::vector<ReportSeries> Report() const
    {
        std::vector<ReportSeries> s;
        for (size_t k = 0; k < points.size(); ++k)
            s.push_back({titles[k], &points[k]});
        return s;
    }
};

// The grid as lines of cells: the heading row, then every row.
QList<QStringList> Grid(const TTableReportForm& form)
{
    // Reads through the view's model, so the result is what the table shows, not the series the
    // form was built from.
    const QAbstractItemModel* m = form.ReportGrid->model();
    QList<QStringList> grid;
    QStringList heading;
    for (int c = 0; c < m->columnCount(); ++c)
        heading << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    grid << heading;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        grid << row;
    }
    return grid;
}

// Only pdftotext is checked. Pages and Landscape also run pdfinfo, and they yield -1 and false
// when its output has no matching line.
bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// Waits for the program with QProcess's default timeout and returns standard output only. A failed
// start or an error leaves an empty or partial string instead of raising anything.
QString RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The two series alternate minute by minute and meet at +4 minutes. The rows are the union of all
// times, sorted, and a row fills only the cells of series with a point at that time. So rows +0 to
// +3 each have one filled cell, while +4 has both. Values get two decimals, so 21.5 is shown as
// "21.50" and 30 as "30.00".
TEST(TableReport, InterleavedTimesOneFilledCellPerRow)
{
    Series s;
    s.Add("Komora 1", {{kT0, 21.5}, {kT0 + 2 * kMin, 21.6}, {kT0 + 4 * kMin, 21.7}});
    s.Add("Komora 2", {{kT0 + kMin, 30}, {kT0 + 3 * kMin, 31}, {kT0 + 4 * kMin, 32}});
    TTableReportForm form(nullptr, s.Report(), kTitles);
    EXPECT_EQ(Grid(form), (QList<QStringList>{{"Vreme", "Komora 1", "Komora 2"},
                                              {"05/03/2017 14:00:00", "21.50", ""},
                                              {"05/03/2017 14:01:00", "", "30.00"},
                                              {"05/03/2017 14:02:00", "21.60", ""},
                                              {"05/03/2017 14:03:00", "", "31.00"},
                                              {"05/03/2017 14:04:00", "21.70", "32.00"}}));
    // Values centred, the time left.
    const QAbstractItemModel* m = form.ReportGrid->model();
    // Masks off the vertical bits, since the alignment role may also carry a vertical flag.
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(m->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Rows use a fixed height of 21 pixels, not one derived from the font.
    EXPECT_EQ(form.ReportGrid->verticalHeader()->defaultSectionSize(), 21);
    // Every column fits its widest text, the heading's included.
    const QFontMetrics cell(form.ReportGrid->font());
    // Measured with the cell font, so column 0 must hold a whole time text without eliding it.
    EXPECT_GE(form.ReportGrid->columnWidth(0), cell.horizontalAdvance("05/03/2017 14:04:00"));
    // The heading is measured with the header's own font, which may be wider than the cell font.
    const QFontMetrics bold(form.ReportGrid->horizontalHeader()->font());
    EXPECT_GE(form.ReportGrid->columnWidth(2), bold.horizontalAdvance("Komora 2"));
}

// A series with no points still adds its column but no row, and a form with no series at all keeps
// just the time heading.
TEST(TableReport, ChartWithoutPointsHasOnlyTheHeadingRow)
{
    Series s;
    s.Add("Prazan", {});
    TTableReportForm form(nullptr, s.Report(), kTitles);
    EXPECT_EQ(Grid(form), (QList<QStringList>{{"Vreme", "Prazan"}}));
    TTableReportForm none(nullptr, {}, kTitles);
    EXPECT_EQ(Grid(none), (QList<QStringList>{{"Vreme"}}));
}

TEST(TableReport, GridEqualsTheCsvCellForCell)
{
    Series s;
    // Probe k drops every minute i divisible by k + 2, and i = 0 always, since 0 % n is 0. Probe 0
    // keeps odd i and probe 1 keeps i not a multiple of 3, so the time sets overlap only partly.
    // The values -20 + 0.173 * i * (k + 1) mostly need rounding to two places, so both writers
    // must round alike.
    for (int k = 0; k < 3; ++k) {
        QList<QPointF> p;
        for (int i = 0; i < 500; ++i)
            if (i % (k + 2))
                p.append({kT0 + i * kMin, -20 + 0.173 * i * (k + 1)});
        // Copies the 101st point in front of itself, so one series carries the same time twice;
        // grid and CSV must treat that duplicate the same way.
        p.insert(100, p.at(100));  // a repeated time
        s.Add(QStringLiteral("Sonda %1").arg(k), p);
    }
    TTableReportForm form(nullptr, s.Report(), kTitles);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    // The CSV is written from the same row builder, with the same time heading text the grid uses,
    // so any difference lies in the writers and not in the data.
    ASSERT_TRUE(WriteReportCsv(path, Str(StrSerieVreme), TReportRows(s.Report()), nullptr));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QStringList> csv;
    // Splitting on '\n' leaves an empty piece after the final newline, which is skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // Each line must end in a comma and a carriage return. Chopping those two characters and
        // splitting on commas gives the cells: "Vreme,Sonda 0,Sonda 1,Sonda 2,\r" yields four
        // cells.
        ASSERT_TRUE(line.endsWith(",\r"));
        csv << QString::fromUtf8(line.chopped(2)).split(QLatin1Char(','));
    }
    // Compared cell for cell, the heading row included.
    EXPECT_EQ(Grid(form), csv);
}

// The texts are read from the string table on each show, not once at construction. After keys
// change between hide and show, the caption, the print action and the time heading all follow. The
// close action's key is left alone, so it is not checked again.
TEST(TableReport, TextsFromTheStringTableAtEveryShow)
{
    TTableReportForm form(nullptr, {}, kTitles);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Tabelarni izvestaj");
    EXPECT_EQ(form.Zatvori1->text(), "Zatvori");
    EXPECT_EQ(form.Stampaj1->text(), "Stampaj");
    form.hide();
    StringTable::SetKeyText("StrCaptionTR", "Table report");
    StringTable::SetKeyText("StrMStampajTR", "Print");
    StringTable::SetKeyText("StrSerieVreme", "Time");
    form.show();
    EXPECT_EQ(form.windowTitle(), "Table report");
    EXPECT_EQ(form.Stampaj1->text(), "Print");
    EXPECT_EQ(Grid(form).first(), QStringList{"Time"});
    // The string table is shared by every test in the process, and the later tests expect the
    // default texts, such as the "Vreme" heading.
    StringTable::ResetDefaults();
}

// Each test gets a fresh temporary directory and writes table.pdf into it. dir is declared before
// pdf because members are initialised in declaration order, and pdf's initialiser calls
// dir.filePath. setups counts calls to the printer setup hook.
class TablePrint : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pdf = dir.filePath("table.pdf");
    Series s;
    int setups = 0;

    // Replaces the form's date source and printer setup hook. A fixed day keeps the printed date
    // checkable. The hook sends output to the PDF file in the given orientation, and returning
    // false stands in for a cancelled setup dialog.
    void Prepare(TTableReportForm& form, QPageLayout::Orientation orientation, bool accept = true)
    {
        form.Today = [] { return QDate(2024, 4, 9); };
        form.PrinterSetup = [this, orientation, accept](QPrinter& printer) {
            ++setups;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(orientation);
            return accept;
        };
    }
    // -layout keeps the cells of a row on one line. Page 0 means the whole document, and any other
    // page number limits -f and -l to that page. The "-" argument sends the text to standard
    // output.
    QString Text(int page = 0) const
    {
        QStringList args{"-layout"};
        if (page)
            args << "-f" << QString::number(page) << "-l" << QString::number(page);
        return RunProgram("pdftotext", args << pdf << "-");
    }
    // Gives -1 when pdfinfo prints no "Pages:" line, as happens when no file was written.
    int Pages() const
    {
        const QString info = RunProgram("pdfinfo", {pdf});
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Compares the width and height in pdfinfo's page size line; an unmatched line counts as
    // portrait.
    bool Landscape() const
    {
        const QRegularExpressionMatch m =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(RunProgram("pdfinfo", {pdf}));
        return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
    }
};

TEST_F(TablePrint, OnePageWithTitlesDateAndPageNumber)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    s.Add("Komora 1", {{kT0, 21.5}, {kT0 + kMin, 21.75}});
    s.Add("Komora 2", {{kT0, 22}});
    // The span line as the chart shows it after a zoom.
    const QStringList zoomed{kTitles[0], kTitles[1], "05/03/2017 14:00 - 05/03/2017 14:30"};
    TTableReportForm form(nullptr, s.Report(), zoomed);
    Prepare(form, QPageLayout::Portrait);
    form.Stampaj1->trigger();
    // The setup hook runs exactly once per print.
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(Pages(), 1);
    EXPECT_FALSE(Landscape());
    const QString text = Text();
    // The title lines, headings, cells, the fixed print day in dd/MM/yyyy form, and the page text
    // "str. 1/1" must all appear somewhere in the page text.
    for (const QString& expected : zoomed + QStringList{"Vreme", "Komora 1", "Komora 2", "05/03/2017 14:00:00", "21.50",
                                                        "22.00", "21.75", "09/04/2024", "str. 1/1"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The data covers only 14:00 to 14:01, and kTitles would have carried 18:00. Its absence shows
    // the printout uses the span line it was given.
    EXPECT_FALSE(text.contains("05/03/2017 18:00"));
}

// 300 rows, one a minute, must run past two landscape pages.
TEST_F(TablePrint, ManyRowsGiveNumberedPagesInTheChosenOrientation)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QList<QPointF> p;
    for (int i = 0; i < 300; ++i)
        p.append({kT0 + i * kMin, double(i)});
    s.Add("Komora 1", p);
    TTableReportForm form(nullptr, s.Report(), kTitles);
    Prepare(form, QPageLayout::Landscape);
    form.Stampaj1->trigger();
    const int pages = Pages();
    ASSERT_GT(pages, 2);
    EXPECT_TRUE(Landscape());
    // A separate high-resolution landscape printer is used to count pages. Its count must equal
    // what pdfinfo reports, so counting and printing paginate the same way.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(form.PageCount(printer), pages);
    const QString last = Text(pages);
    // The last page is numbered N of N, with N taken from the file itself.
    EXPECT_TRUE(last.contains(QStringLiteral("str. %1/%1").arg(pages))) << last.toStdString();
    EXPECT_TRUE(last.contains(kTitles[2]));
    EXPECT_TRUE(last.contains("Vreme"));  // the heading row on every page
    // The final value, i = 299, must be on the last page, so rows keep time order and none are
    // dropped at the end.
    EXPECT_TRUE(last.contains("299.00"));
    // Middle pages carry the same total, for example "str. 2/N".
    EXPECT_TRUE(Text(2).contains(QStringLiteral("str. 2/%1").arg(pages)));
}

TEST_F(TablePrint, WideTableSplitsItsColumnsAcrossPages)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // Sixteen long channel names with one point each are too wide for one portrait page. The names
    // get two-digit numbers ("00" to "15") so that counting "kanala 01" cannot also match "kanala
    // 10".
    for (int k = 0; k < 16; ++k)
        s.Add(QStringLiteral("Dugacak naziv kanala %1").arg(k, 2, 10, QLatin1Char('0')), {{kT0, 100.0 + k}});
    TTableReportForm form(nullptr, s.Report(), kTitles);
    Prepare(form, QPageLayout::Portrait);
    form.Stampaj1->trigger();
    const int pages = Pages();
    ASSERT_GT(pages, 1);
    QString all;
    for (int p = 1; p <= pages; ++p) {
        const QString text = Text(p);
        // The time column is repeated on every page the columns are split across.
        EXPECT_TRUE(text.contains("05/03/2017 14:00:00")) << p;  // the time column on every page
        all += text;
    }
    for (int k = 0; k < 16; ++k) {
        // Each channel heading must appear exactly once over all pages, so no column is printed
        // twice or lost. Each value 100 + k must also appear, as "100.00" to "115.00".
        EXPECT_EQ(all.count(QStringLiteral("kanala %1").arg(k, 2, 10, QLatin1Char('0'))), 1) << k;
        EXPECT_TRUE(all.contains(QStringLiteral("%1.00").arg(100 + k))) << k;
    }
}

// Needs no PDF tools, so this test does not skip. A declined setup must write no file. A progress
// callback that returns false must stop the print after that page.
TEST_F(TablePrint, CancelledSetupPrintsNothingAndCancelStopsThePrint)
{
    s.Add("Komora 1", {{kT0, 1}});
    TTableReportForm form(nullptr, s.Report(), kTitles);
    Prepare(form, QPageLayout::Portrait, false);
    form.Stampaj1->trigger();
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    QList<QPointF> p;
    for (int i = 0; i < 1000; ++i)
        p.append({kT0 + i * kMin, double(i)});
    // Swaps in 1000 points and rebuilds the report; the first form is already finished with the
    // old list.
    s.points[0] = p;
    TTableReportForm big(nullptr, s.Report(), kTitles);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Counted on a default portrait printer before printing; the callback's total must equal this
    // count.
    const int total = big.PageCount(printer);
    ASSERT_GT(total, 5);
    std::vector<int> seen;
    // The callback runs after each page and continues while it returns true. At done = 1 and 2 it
    // returns true, and at 3 it returns false, so Print stops and returns 3. The seen list is then
    // {1, 2, 3}.
    EXPECT_EQ(big.Print(printer,
                        [&](int done, int all) {
                            EXPECT_EQ(all, total);
                            seen.push_back(done);
                            return done < 3;
                        }),
              3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(TableReport, ShowTableReportRunsTheWindowModally)
{
    QString caption;
    int rows = -1;
    // The modal loop is replaced by a callback that inspects the dialog and returns 0 at once. The
    // grid is found by its object name.
    SetModalRunner([&](QDialog& d) {
        caption = d.windowTitle();
        rows = d.findChild<QTableView*>("ReportGrid")->model()->rowCount();
        return 0;
    });
    Series s;
    s.Add("A", {{kT0, 1}, {kT0 + kMin, 2}});
    ShowTableReport(nullptr, s.Report(), kTitles);
    // An empty runner restores the normal modal run for later tests.
    SetModalRunner({});
    EXPECT_EQ(caption, "Tabelarni izvestaj");
    // Two points at distinct times give two rows.
    EXPECT_EQ(rows, 2);
}

}  // namespace
