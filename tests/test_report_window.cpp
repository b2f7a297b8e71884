// The report chart window on a real database file: the set-up from the report request and the
// current report definition, the mouse zoom and its span line, the grid and black-and-white
// entries, the CSV file, printing, and the drawing of long series.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QDateTimeAxis>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLegend>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScatterSeries>
#include <QStatusBar>
#include <QTest>
#include <QValueAxis>
#include <set>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"
#include "reports/ChartPrint.h"
#include "reports/Kanal.h"
#include "reports/PointSeries.h"
#include "reports/Report.h"
#include "reports/ReportChartView.h"
#include "reports/ReportRequest.h"
#include "reports/ReportRows.h"
#include "reports/TableReport.h"
#include "support/PdfPages.h"
#include "support/ScriptedOperator.h"
#include "support/TempDatabase.h"

using namespace tarvo;
using tarvo::test::PdfPages;
using tarvo::test::ScriptedOperator;
using tarvo::test::TempDatabase;

namespace {

constexpr double kDay = 45000;  // 15/03/2023
constexpr double kMinute = 1.0 / 1440;
// Recorded values of the demo network and their colours in the colour table.
constexpr int kRed = 1;   // 0xFF0000
constexpr int kBlue = 2;  // 0x0000FF

QString Span(double start, double end)
{
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
    return DateTimeFromDays(start).toString(format) + QStringLiteral(" - ") + DateTimeFromDays(end).toString(format);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override { op().Clear(); }

    static ScriptedOperator& op() { return ScriptedOperator::Instance(); }

    int AddReport(const QString& name, int maximum, int minimum)
    {
        file.Exec(QStringLiteral("INSERT INTO Izvestaji (Naziv, Maximum, Minimum) VALUES ('%1', %2, %3)")
                      .arg(name)
                      .arg(maximum)
                      .arg(minimum));
        return file.Scalar(QStringLiteral("SELECT MAX(ID_Izvestaja) FROM Izvestaji")).toInt();
    }
    void AddChannel(int report, int idValue, const QString& title)
    {
        file.Exec(QStringLiteral("INSERT INTO Kanali (ID_Value, ID_Izvestaja, Opis) VALUES (%1, %2, '%3')")
                      .arg(idValue)
                      .arg(report)
                      .arg(title));
    }
    void Archive(int idValue, double when, double value)
    {
        file.Exec(QStringLiteral("INSERT INTO ArhivaMerenja (ID_Value, Vreme, ID, Vrednost, Status) "
                                 "VALUES (%1, %2, %3, %4, 0)")
                      .arg(idValue)
                      .arg(when, 0, 'g', 17)
                      .arg(++archiveId)
                      .arg(value, 0, 'g', 17));
    }

    // The window as the report menu entry builds it, for `report` over [start, end].
    std::unique_ptr<TReportForm> Open(int report, double start = kDay, double end = kDay + 1)
    {
        if (!db.IsConnected())
            db.Connect(file.Path());
        db.ADOTableIzvestaji.Refresh();
        EXPECT_TRUE(db.ADOTableIzvestaji.Locate(QStringLiteral("ID_Izvestaja"), report));
        db.ADOTableKanali.Refresh();
        ReportTitle = QStringLiteral("Komora");
        ReportSubtitle = QStringLiteral("Izvestaj po vremenu:");
        ReportStart = start;
        ReportEnd = end;
        return MakeReportWindow(nullptr, db);
    }

    static void Show(TReportForm& form)
    {
        form.show();
        QApplication::processEvents();
    }

    // A place of the plot in the view, by share of its width and height.
    static QPoint InPlot(const TReportForm& form, double across, double down)
    {
        const QRectF plot = form.DBChart_Report->plotArea();
        const QPointF at(plot.left() + across * plot.width(), plot.top() + down * plot.height());
        return form.View->mapFromScene(form.DBChart_Report->mapToScene(at));
    }
    static void Drag(TReportForm& form, Qt::MouseButton button, QPoint from, QPoint to)
    {
        QWidget* viewport = form.View->viewport();
        QTest::mousePress(viewport, button, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, button, {}, to);
    }

    static TPointSeries* SeriesAt(const TReportForm& form, int k)
    {
        return qobject_cast<TPointSeries*>(form.DBChart_Report->series().at(k));
    }

    TempDatabase file;
    TDModule db;
    int archiveId = 0;
};

TEST_F(ReportWindowTest, BuiltFromTheRequestAndTheCurrentDefinition)
{
    const int report = AddReport(QStringLiteral("Komora"), 80, -10);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    AddChannel(report, kBlue, QStringLiteral("Komora 2"));
    Archive(kRed, kDay + 0.5, 21.5);
    Archive(kRed, kDay + 2, 30);  // after the span
    Archive(kBlue, kDay + 0.25, 22);
    const auto form = Open(report, kDay, kDay + 1);

    EXPECT_EQ(form->ReportStart, kDay);
    EXPECT_EQ(form->ReportEnd, kDay + 1);
    EXPECT_EQ(form->TitleLines(), QStringList({QStringLiteral("Komora"), QStringLiteral("Izvestaj po vremenu:"),
                                               QStringLiteral("15/03/2023 00:00 - 16/03/2023 00:00")}));
    EXPECT_TRUE(form->DBChart_Report->title().contains(QStringLiteral("Izvestaj po vremenu:")));
    EXPECT_EQ(form->AxisValue->min(), -10);
    EXPECT_EQ(form->AxisValue->max(), 80);
    EXPECT_EQ(form->AxisValue->titleText(), QStringLiteral("Temperatura(C)"));
    EXPECT_FALSE(form->AxisValue->isLineVisible());
    EXPECT_EQ(form->AxisTime->min(), DateTimeFromDays(kDay));
    EXPECT_EQ(form->AxisTime->max(), DateTimeFromDays(kDay + 1));
    EXPECT_EQ(form->AxisTime->format(), QStringLiteral("h:mm dd/MM/yy"));
    EXPECT_EQ(form->DBChart_Report->legend()->alignment(), Qt::AlignBottom);

    ASSERT_EQ(form->Channels.size(), 2u);
    ASSERT_EQ(form->DBChart_Report->series().size(), 2);
    const TPointSeries* red = SeriesAt(*form, 0);
    EXPECT_EQ(red->objectName(), QStringLiteral("SeriesReport1"));
    EXPECT_EQ(red->name(), QStringLiteral("Komora 1"));
    EXPECT_EQ(red->color(), QColor(255, 0, 0));
    EXPECT_EQ(red->Points(), QList<QPointF>({QPointF(ChartTime(kDay + 0.5), 21.5)}));
    EXPECT_EQ(SeriesAt(*form, 1)->color(), QColor(0, 0, 255));
    EXPECT_TRUE(op().boxes.empty());

    // The texts come from the string table when shown; the hints go to the hints line.
    Show(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Izvestaj"));
    const std::pair<QAction*, const char*> entries[] = {
        {form->Zatvori1, "Zatvoti"},        {form->Stampaj1, "Stampaj"},
        {form->Tabelarniprikaz1, "Tabela"}, {form->Upisiufajl2, "Upisi u fajl..."},
        {form->Opcije1, "Opcije"},          {form->Prikazigrid1, "Prikaži grid"},
        {form->Crnobelo1, "Crno-belo"}};
    for (const auto& [action, text] : entries)
        EXPECT_EQ(action->text(), QString::fromUtf8(text));
    EXPECT_EQ(form->Zatvori1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(form->Stampaj1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(form->Upisiufajl2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form->Upisiufajl2->statusTip(), QStringLiteral("Upisi podatke u fajl u formatu .csv"));
    form->Upisiufajl2->showStatusText(form.get());
    EXPECT_EQ(form->Hints->currentMessage(), QStringLiteral("Upisi podatke u fajl u formatu .csv"));
    // Blank entries stand between the top-level entries.
    const QList<QAction*> top = form->findChild<QMenuBar*>()->actions();
    ASSERT_EQ(top.size(), 9);
    for (int i = 1; i < top.size(); i += 2)
        EXPECT_TRUE(top[i]->text().trimmed().isEmpty());

    // F1 opens the window's help topic.
    static std::vector<int> helped;
    helped.clear();
    SetHelpHandler([](int context) { helped.push_back(context); });
    QTest::keyClick(form->View, Qt::Key_F1);
    SetHelpHandler(nullptr);
    EXPECT_EQ(helped, std::vector<int>({1021}));

    // Ctrl+F4 closes the window, and closing destroys every channel.
    QTest::keyClick(form.get(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Channels.empty());
    EXPECT_TRUE(form->DBChart_Report->series().isEmpty());
}

// The report menu entry's half: the window is built and shown modally, then destroyed.
TEST_F(ReportWindowTest, ShownModallyAndDestroyed)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    Open(report);  // positions the definition and fills the request
    QPointer<QDialog> shown;
    int channels = -1;
    SetModalRunner([&](QDialog& dialog) {
        shown = &dialog;
        channels = int(static_cast<TReportForm&>(dialog).Channels.size());
        return int(QDialog::Rejected);
    });
    ShowReportWindow(nullptr, db);
    SetModalRunner({});
    EXPECT_EQ(channels, 1);
    EXPECT_TRUE(shown.isNull());
}

// A report without channels still has its three title lines, and its CSV file only the
// heading; a channel without rows has an empty series and an empty column.
TEST_F(ReportWindowTest, ReportsWithoutChannelsOrWithoutRows)
{
    const int empty = AddReport(QStringLiteral("Prazan"), 100, 0);
    auto form = Open(empty);
    EXPECT_EQ(form->TitleLines().size(), 3);
    EXPECT_TRUE(form->DBChart_Report->series().isEmpty());
    const QString path = file.Dir() + QStringLiteral("/empty.csv");
    form->AskCsvFile = [&] { return path; };
    form->SaveBtnClick();
    EXPECT_EQ(ReadAll(path), QByteArray("Vreme,\r\n"));

    const int quiet = AddReport(QStringLiteral("Tih"), 100, 0);
    AddChannel(quiet, kRed, QStringLiteral("Komora 1"));
    AddChannel(quiet, kBlue, QStringLiteral("Bez merenja"));
    Archive(kRed, kDay + 0.5, 21.5);
    form = Open(quiet);
    ASSERT_EQ(form->DBChart_Report->series().size(), 2);
    EXPECT_TRUE(SeriesAt(*form, 1)->Points().isEmpty());
    form->AskCsvFile = [&] { return path; };
    form->SaveBtnClick();
    EXPECT_EQ(ReadAll(path), QByteArray("Vreme,Komora 1,Bez merenja,\r\n15/03/2023 12:00:00,21.50,,\r\n"));
    EXPECT_TRUE(op().boxes.empty());
}

// The file the window writes holds the rows of its series cell for cell: shared times in one
// row, interleaved times in rows of their own, a repeated time in rows of its own.
TEST_F(ReportWindowTest, CsvFileHoldsTheTimeAlignedRowsOfTheChart)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    AddChannel(report, kBlue, QStringLiteral("Komora, \"2\""));
    Archive(kRed, kDay + 10 * kMinute, 21.5);
    Archive(kRed, kDay + 20 * kMinute, 21.75);
    Archive(kRed, kDay + 20 * kMinute, 21.8);  // the same time once more
    Archive(kBlue, kDay + 10 * kMinute, 22);
    Archive(kBlue, kDay + 15 * kMinute, -3.5);
    const auto form = Open(report);
    const QString path = file.Dir() + QStringLiteral("/rows.csv");
    int asked = 0;
    form->AskCsvFile = [&] {
        ++asked;
        return path;
    };
    form->SaveBtnClick();
    EXPECT_EQ(asked, 1);

    const QByteArray expected =
        "Vreme,Komora 1,\"Komora, \"\"2\"\"\",\r\n"
        "15/03/2023 00:10:00,21.50,22.00,\r\n"
        "15/03/2023 00:15:00,,-3.50,\r\n"
        "15/03/2023 00:20:00,21.75,,\r\n"
        "15/03/2023 00:20:00,21.80,,\r\n";
    EXPECT_EQ(ReadAll(path).toStdString(), expected.toStdString());

    // Cell for cell the rows that the table and the report command read.
    const TReportRows rows(form->Series());
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_EQ(lines.size(), rows.RowCount() + 2);  // heading, rows, and the empty rest
    for (int r = 0; r < rows.RowCount(); ++r) {
        QString line = rows.TimeText(r) + QLatin1Char(',');
        for (int k = 0; k < rows.SeriesCount(); ++k)
            line += rows.CellText(r, k) + QLatin1Char(',');
        EXPECT_EQ(lines[r + 1], (line + QLatin1Char('\r')).toUtf8()) << r;
    }

    // A cancelled save dialog writes nothing.
    QFile::remove(path);
    form->AskCsvFile = [] { return QString(); };
    form->SaveBtnClick();
    EXPECT_FALSE(QFile::exists(path));
}

// The table entry shows the same rows as a table over the chart window, with the title lines
// as shown at that moment (a zoomed span line unchanged); the chart window stays open.
TEST_F(ReportWindowTest, TableEntryShowsTheChartsRowsWithTheTitleLinesAsShown)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    AddChannel(report, kBlue, QStringLiteral("Komora 2"));
    Archive(kRed, kDay + 0.25, 21.5);
    Archive(kBlue, kDay + 0.5, 22);
    Archive(kRed, kDay + 0.75, 23);
    const auto form = Open(report);
    Show(*form);
    Drag(*form, Qt::LeftButton, InPlot(*form, 0.1, 0.1), InPlot(*form, 0.9, 0.9));
    const QStringList zoomed = form->TitleLines();
    ASSERT_NE(zoomed.at(2), Span(kDay, kDay + 1));

    QStringList titles;
    QStringList cells;
    SetModalRunner([&](QDialog& dialog) {
        auto* table = qobject_cast<TTableReportForm*>(&dialog);
        if (table) {
            titles = table->TitleLines;
            for (int r = 0; r < table->Model->rowCount(); ++r)
                for (int c = 0; c < table->Model->columnCount(); ++c)
                    cells << table->Model->CellText(r, c);
        }
        return int(QDialog::Rejected);
    });
    form->Tabelarniprikaz1->trigger();
    SetModalRunner({});
    EXPECT_EQ(titles, zoomed);
    EXPECT_EQ(cells, QStringList({QStringLiteral("15/03/2023 06:00:00"), QStringLiteral("21.50"), QString(),
                                  QStringLiteral("15/03/2023 12:00:00"), QString(), QStringLiteral("22.00"),
                                  QStringLiteral("15/03/2023 18:00:00"), QStringLiteral("23.00"), QString()}));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ReportWindowTest, CsvFileThatCannotBeWrittenIsReportedAndTheWindowStaysOpen)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    Archive(kRed, kDay + 0.5, 21.5);
    const auto form = Open(report);
    Show(*form);
    // Nobody, not even the superuser, makes files there.
    const QString path = QStringLiteral("/proc/report.csv");
    form->AskCsvFile = [&] { return path; };

    form->Upisiufajl2->trigger();
    ASSERT_EQ(op().boxes.size(), 1u);
    EXPECT_EQ(op().boxes[0].icon, BoxIcon::Warning);
    EXPECT_NE(op().boxes[0].text.find("report.csv"), std::string::npos);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Channels.size(), 1u);
}

// A long write can be cancelled: nothing is written, an existing file stays as it was, and a
// cancel is no failure to report.
TEST_F(ReportWindowTest, CancelledCsvWriteLeavesNoFileAndKeepsAnExistingOne)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    const auto form = Open(report);
    QList<QPointF> points;
    for (int i = 0; i < 100000; ++i)
        points.append(QPointF(ChartTime(kDay + i * kMinute), 20 + i % 7));
    SeriesAt(*form, 0)->SetPoints(points);
    const auto withDialog = form->MakeCsvProgress;
    int calls = 0;
    form->MakeCsvProgress = [&](int total) -> CsvProgress {
        EXPECT_EQ(total, 100000);
        return [&](int done, int) {
            ++calls;
            return done >= 100000;  // cancelled at the first report of a part
        };
    };

    const QString fresh = file.Dir() + QStringLiteral("/fresh.csv");
    form->AskCsvFile = [&] { return fresh; };
    form->SaveBtnClick();
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(QFile::exists(fresh));

    const QString existing = file.Dir() + QStringLiteral("/existing.csv");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    calls = 0;
    form->AskCsvFile = [&] { return existing; };
    form->SaveBtnClick();
    EXPECT_EQ(ReadAll(existing), QByteArray("old\r\n"));
    EXPECT_TRUE(op().boxes.empty());
    EXPECT_EQ(QDir(file.Dir()).entryList({QStringLiteral("*.csv*")}, QDir::Files),
              QStringList({QStringLiteral("existing.csv")}));

    // Not cancelled, every row is written.
    form->MakeCsvProgress = withDialog;
    form->SaveBtnClick();
    EXPECT_EQ(ReadAll(existing).count('\n'), 100001);
}

// The span line follows every zoom and scroll; undoing the zoom, however often zoomed, gives
// the report's own span and ranges back.
TEST_F(ReportWindowTest, SpanLineFollowsZoomAndScrollAndUndoRestoresTheReportSpan)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    Archive(kRed, kDay + 0.5, 50);
    const auto form = Open(report, kDay, kDay + 1);
    Show(*form);
    const QString own = Span(kDay, kDay + 1);
    ASSERT_EQ(form->TitleLines().at(2), own);
    const auto shown = [&] {
        return Span(DaysFromDateTime(form->AxisTime->min()), DaysFromDateTime(form->AxisTime->max()));
    };

    Drag(*form, Qt::LeftButton, InPlot(*form, 0.25, 0.2), InPlot(*form, 0.75, 0.8));
    const QString first = form->TitleLines().at(2);
    EXPECT_NE(first, own);
    EXPECT_EQ(first, shown());
    EXPECT_LT(form->AxisValue->max() - form->AxisValue->min(), 100);
    Drag(*form, Qt::LeftButton, InPlot(*form, 0.1, 0.1), InPlot(*form, 0.5, 0.9));
    const QString second = form->TitleLines().at(2);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, shown());
    EXPECT_EQ(form->TitleLines().size(), 3);

    // Scrolling with the right button moves the span; the line follows.
    Drag(*form, Qt::RightButton, InPlot(*form, 0.6, 0.5), InPlot(*form, 0.2, 0.5));
    EXPECT_NE(form->TitleLines().at(2), second);
    EXPECT_EQ(form->TitleLines().at(2), shown());

    // A right click undoes the zoom.
    QTest::mouseClick(form->View->viewport(), Qt::RightButton, {}, InPlot(*form, 0.5, 0.5));
    EXPECT_EQ(form->TitleLines(), QStringList({QStringLiteral("Komora"), QStringLiteral("Izvestaj po vremenu:"), own}));
    EXPECT_EQ(form->AxisTime->min(), DateTimeFromDays(kDay));
    EXPECT_EQ(form->AxisTime->max(), DateTimeFromDays(kDay + 1));
    EXPECT_EQ(form->AxisValue->min(), 0);
    EXPECT_EQ(form->AxisValue->max(), 100);

    // So does a rectangle drawn leftwards.
    Drag(*form, Qt::LeftButton, InPlot(*form, 0.25, 0.2), InPlot(*form, 0.75, 0.8));
    ASSERT_NE(form->TitleLines().at(2), own);
    Drag(*form, Qt::LeftButton, InPlot(*form, 0.75, 0.2), InPlot(*form, 0.25, 0.8));
    EXPECT_EQ(form->TitleLines().at(2), own);
    EXPECT_EQ(form->AxisTime->min(), DateTimeFromDays(kDay));
}

TEST_F(ReportWindowTest, GridEntrySwitchesBothGrids)
{
    const auto form = Open(AddReport(QStringLiteral("Komora"), 100, 0));
    const auto grids = [&] {
        return std::vector<bool>{form->AxisTime->isGridLineVisible(), form->AxisValue->isGridLineVisible(),
                                 form->AxisValue->isMinorGridLineVisible()};
    };
    EXPECT_TRUE(form->Prikazigrid1->isChecked());
    EXPECT_EQ(grids(), std::vector<bool>({true, true, true}));
    form->Prikazigrid1->trigger();
    EXPECT_FALSE(form->Prikazigrid1->isChecked());
    EXPECT_EQ(grids(), std::vector<bool>({false, false, false}));
    form->Prikazigrid1->trigger();
    EXPECT_TRUE(form->Prikazigrid1->isChecked());
    EXPECT_EQ(grids(), std::vector<bool>({true, true, true}));
}

bool Coloured(const QColor& c) { return c.hsvSaturation() > 40 && c.value() > 40; }

int ColouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Coloured(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Black and white: every series black or grey in a shape of its own, on the screen and on
// paper, ticked while on; switched off, the channels' own colours come back.
TEST_F(ReportWindowTest, BlackAndWhiteDrawsEverySeriesInGreyTonesWithItsOwnShape)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    const int values[] = {1, 2, 3, 4, 5};
    for (const int v : values) {
        AddChannel(report, v, QStringLiteral("Kanal %1").arg(v));
        for (int i = 0; i < 24; ++i)
            Archive(v, kDay + i / 24.0, 10 + 15 * v + i % 3);
    }
    const auto form = Open(report);
    Show(*form);
    ASSERT_EQ(form->DBChart_Report->series().size(), 5);
    ASSERT_GT(ColouredPixels(form->View->grab().toImage()), 100);

    form->Crnobelo1->trigger();
    EXPECT_TRUE(form->Crnobelo1->isChecked());
    std::set<int> shapes;
    for (int k = 0; k < 5; ++k) {
        const TPointSeries* s = SeriesAt(*form, k);
        EXPECT_EQ(s->color().hsvSaturation(), 0) << k;
        EXPECT_GE(s->markerSize(), 5) << k;
        shapes.insert(int(s->markerShape()));
    }
    EXPECT_EQ(shapes.size(), 5u);
    QApplication::processEvents();
    EXPECT_EQ(ColouredPixels(form->View->grab().toImage()), 0);
    QImage paper(1100, 800, QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    RenderChart(*form->DBChart_Report, painter, QRectF(paper.rect()));
    painter.end();
    EXPECT_EQ(ColouredPixels(paper), 0);
    // The markers are there, dark.
    int dark = 0;
    for (int y = 0; y < paper.height(); y += 1)
        for (int x = 0; x < paper.width(); x += 1)
            dark += paper.pixelColor(x, y).value() < 140 ? 1 : 0;
    EXPECT_GT(dark, 500);

    form->Crnobelo1->trigger();
    EXPECT_FALSE(form->Crnobelo1->isChecked());
    EXPECT_EQ(SeriesAt(*form, 0)->color(), QColor(255, 0, 0));
    EXPECT_EQ(SeriesAt(*form, 0)->markerSize(), 2);
    EXPECT_EQ(SeriesAt(*form, 0)->markerShape(), QScatterSeries::MarkerShapeCircle);
}

TEST_F(ReportWindowTest, PrintsTheChartOnOnePageInTheChosenOrientation)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    Archive(kRed, kDay + 0.5, 50);
    const auto form = Open(report);
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
        const QString pdf = file.Dir() + QStringLiteral("/report-%1.pdf").arg(int(orientation));
        form->PrinterSetup = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(orientation);
            return true;
        };
        form->Stampaj1->trigger();
        const PdfPages pages(pdf);
        EXPECT_EQ(pages.count, 1);
        EXPECT_EQ(pages.size.width() > pages.size.height(), orientation == QPageLayout::Landscape);
    }
    const QString cancelled = file.Dir() + QStringLiteral("/cancelled.pdf");
    form->PrinterSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    };
    form->Button1Click();
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_TRUE(op().boxes.empty());
}

// A channel that cannot be made (here the same recorded value a second time, whose names are
// taken) is reported, ends the set-up, and the window keeps the channels made before it.
TEST_F(ReportWindowTest, ChannelFailureIsReportedAndTheWindowKeepsTheChannelsMadeSoFar)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    AddChannel(report, kRed, QStringLiteral("Komora 1 opet"));
    AddChannel(report, kBlue, QStringLiteral("Komora 2"));
    const auto form = Open(report);
    ASSERT_EQ(op().boxes.size(), 1u);
    EXPECT_EQ(op().boxes[0].icon, BoxIcon::Warning);
    EXPECT_NE(op().boxes[0].text.find("Report1"), std::string::npos) << op().boxes[0].text;
    ASSERT_EQ(form->Channels.size(), 1u);
    EXPECT_EQ(form->DBChart_Report->series().size(), 1);
    EXPECT_EQ(SeriesAt(*form, 0)->name(), QStringLiteral("Komora 1"));
    EXPECT_EQ(form->TitleLines().size(), 3);
}

// A long series is drawn thinned on the screen: each pixel column keeps its lowest and its
// highest point, so a lone spike among thousands of points still shows; zoomed in, every
// point is drawn again. The rows of the file are never thinned.
TEST_F(ReportWindowTest, LongSeriesAreThinnedPerPixelColumnKeepingTheExtremes)
{
    const int report = AddReport(QStringLiteral("Komora"), 100, 0);
    AddChannel(report, kRed, QStringLiteral("Komora 1"));
    const auto form = Open(report);
    Show(*form);
    TPointSeries* series = SeriesAt(*form, 0);
    QList<QPointF> points;
    const int count = 20 * 1440;  // twenty days of minutes over a one-day window: too dense
    for (int i = 0; i < count; ++i)
        points.append(QPointF(ChartTime(kDay + i * kMinute / 20), 50));
    const int spike = count / 3;
    points[spike].setY(90);
    const int dip = 2 * count / 3;
    points[dip].setY(10);
    series->SetPoints(points);
    QApplication::processEvents();

    const auto pixelOf = [&](const QPointF& value) {
        return form->View->mapFromScene(
            form->DBChart_Report->mapToScene(form->DBChart_Report->mapToPosition(value, series)));
    };
    QImage screen = form->View->grab().toImage();
    EXPECT_EQ(screen.pixelColor(pixelOf(points[spike])), QColor(255, 0, 0));
    EXPECT_EQ(screen.pixelColor(pixelOf(points[dip])), QColor(255, 0, 0));
    EXPECT_EQ(screen.pixelColor(pixelOf(points[10])), QColor(255, 0, 0));

    // Zoomed in to a few points per column: every point drawn.
    form->AxisTime->setRange(QDateTime::fromMSecsSinceEpoch(qint64(points[spike - 200].x())),
                             QDateTime::fromMSecsSinceEpoch(qint64(points[spike + 200].x())));
    QApplication::processEvents();
    screen = form->View->grab().toImage();
    for (int i = spike - 150; i <= spike + 150; i += 7)
        EXPECT_EQ(screen.pixelColor(pixelOf(points[i])), QColor(255, 0, 0)) << i;

    EXPECT_EQ(TReportRows(form->Series()).RowCount(), count);
}

}  // namespace
