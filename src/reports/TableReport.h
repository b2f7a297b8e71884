// The table report: the data of a report chart as a table, one row per measurement time and one
// column per series, printed with the report's title lines, the print date and page numbers.
//
// The table is a model over the time-aligned rows (ReportRows.h), so its cells equal the CSV
// file's cell for cell and it opens at once for any span: no cell text exists until it is shown.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "reports/ReportRows.h"

class QAction;
class QMenuBar;
class QPrinter;
class QTableView;

namespace tarvo {

// The rows as a table: column 0 the time, column k the value of series k; the heading row is
// the horizontal header ("Vreme" and the series titles).
class TReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TReportTableModel(const std::vector<ReportSeries>& series, QObject* parent = nullptr);

    const TReportRows& Rows() const { return rows_; }
    // The heading of column `column`, as the header shows it.
    QString Heading(int column) const;
    void SetTimeHeading(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The cell text of row `row`, column `column` (the time in column 0).
    QString CellText(int row, int column) const;
    // The longest text column `column` can show among its cells (not its heading); widths are
    // fitted to it without formatting every cell.
    QString WidestCell(int column) const;

private:
    TReportRows rows_;
    QString timeHeading_;
    std::vector<double> lowest_, highest_;  // per series, over its values
};

// Progress of a long print: pages done so far and in all; false cancels.
using PrintProgress = std::function<bool(int done, int total)>;

class TTableReportForm : public QDialog {
    Q_OBJECT
public:
    // Fills the table from the chart's series (in chart order) and takes the chart's title
    // lines for the print.
    TTableReportForm(QWidget* owner, const std::vector<ReportSeries>& series, const QStringList& titleLines);
    ~TTableReportForm() override;

    // Prints the whole grid on `printer`, in the printer's orientation. Returns the number of
    // pages printed; fewer than PageCount when `progress` cancelled.
    int Print(QPrinter& printer, const PrintProgress& progress = {});
    int PageCount(QPrinter& printer) const;

    void FormShow();
    void Zatvori1Click();
    void Stampaj1Click();  // PrintBtnClick: the printer dialog, then the print
    void PrintBtnClick();

    // The printer set-up dialog; replaced by tests. False when cancelled.
    std::function<bool(QPrinter&)> PrinterSetup;
    // The print date's clock; replaced by tests.
    std::function<QDate()> Today;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Zatvori1 = nullptr;
    QAction* Stampaj1 = nullptr;
    QTableView* ReportGrid = nullptr;
    TReportTableModel* Model = nullptr;
    QStringList TitleLines;  // print title lines

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Layout;
    Layout PageLayout(QPrinter& printer) const;
    void FitColumns();
};

// Opens the table report over the chart's series, modally, and destroys it when closed.
void ShowTableReport(QWidget* owner, const std::vector<ReportSeries>& series, const QStringList& titleLines);

}  // namespace tarvo
