// The report chart window. ShowReportWindow is the caller's half of the report flow: after the
// generation dialog returned generate, it builds the window from the report request
// (ReportRequest.h) and the current report definition of the data module (the current row of
// ADOTableIzvestaji with its ADOTableKanali rows), shows it modally and destroys it.
//
// TReportForm shows every channel of the report as a point series over the requested span,
// under three title lines (report, subtitle, span). The mouse zooms and scrolls (the span line
// follows the visible range); the menu prints the chart, writes the data as a CSV file, opens
// them as a table, switches the grid and a black-and-white rendering for printers without
// colour. The data are read once, when the channels are made.
#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "reports/ReportRows.h"

class QAction;
class QChart;
class QDateTimeAxis;
class QPrinter;
class QStatusBar;
class QValueAxis;

namespace tarvo {

class TDModule;
class TKanal;
class TReportChartView;

class TReportForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1021;

    explicit TReportForm(QWidget* owner = nullptr);
    ~TReportForm() override;

    // The set-up, in this order (ShowReportWindow runs it from the report request):
    // the span, the title lines, the left axis' range, the channels.
    void SetSpan(double start, double end);
    void SetTitle(const QString& title, const QString& subtitle);
    void SetValueRange(int maximum, int minimum);
    // One channel per row of the current report's channels, first to last, over the span.
    // The first failure is shown in a warning box and ends the set-up; the channels made so
    // far stay.
    void AddChannels(TDModule& dm);

    // The chart's title lines as shown.
    QStringList TitleLines() const { return titleLines_; }
    // The chart's series in chart order, for the rows of the CSV file and the table.
    std::vector<ReportSeries> Series() const;

    // Event handlers.
    void FormShow();
    void Zatvori1Click();
    void Button1Click();   // print
    void TableBtnClick();  // table
    void SaveBtnClick();   // CSV file
    void Prikazigrid1Click();
    void Crnobelo1Click();
    void DBChart_ReportZoom();
    void DBChart_ReportUndoZoom();
    void FormClose();

    // Prints the chart on one page of a set-up printer.
    void Print(QPrinter& printer);
    // Writes the CSV file of the chart's series; a failure is shown in a warning box. False
    // when nothing was written (failure or cancel).
    bool WriteCsv(const QString& path);

    // The printer set-up: false when cancelled. Shows the printer dialog unless replaced.
    std::function<bool(QPrinter&)> PrinterSetup;
    // The save dialog: the chosen file, or an empty text when cancelled.
    std::function<QString()> AskCsvFile;
    // The progress of a CSV write of `total` rows (told the rows written, false cancels). A
    // cancellable progress dialog unless replaced.
    std::function<CsvProgress(int total)> MakeCsvProgress;

    // The window's own copy of the report's span (day counts).
    double ReportStart = 0;
    double ReportEnd = 0;

    QChart* DBChart_Report;
    TReportChartView* View;
    QDateTimeAxis* AxisTime;  // bottom
    QValueAxis* AxisValue;    // left
    QStatusBar* Hints;
    QAction* Zatvori1;
    QAction* Stampaj1;
    QAction* Tabelarniprikaz1;
    QAction* Upisiufajl2;
    QAction* Opcije1;
    QAction* Prikazigrid1;
    QAction* Crnobelo1;

    std::vector<std::unique_ptr<TKanal>> Channels;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMenu();
    void SetSpanLine(double startDays, double endDays);
    void UpdateTitle();
    void RestoreRanges();
    void UpdateTimeTicks();
    void UpdateValueTicks();
    void ApplyColours();

    QStringList titleLines_;
    int maximum_ = 100;
    int minimum_ = 0;
    struct Look {
        QColor colour;
        int shape;
        double size;
    };
    std::vector<Look> colourLooks_;  // the series' own looks while black and white is on
};

// Builds the report window from the report request and the current report definition.
std::unique_ptr<TReportForm> MakeReportWindow(QWidget* owner, TDModule& dm);
void ShowReportWindow(QWidget* owner, TDModule& dm);

}  // namespace tarvo
