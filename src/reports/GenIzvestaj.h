// TGenIzvestajForm: the report generation dialog between the main window's report entry and the
// report window. The operator keeps the report definitions (Izvestaji with their Kanali) in it,
// picks the report, and chooses the span: a free time span, or a finished work order whose own
// start and end are taken (offered only when the network has a programmer, whose runs are the
// work orders).
//
// Generate fills the report request (ReportRequest.h) and closes the dialog with kGenerate when
// the span is valid, leaving the data module's ADOTableIzvestaji on the chosen report (and so
// ADOTableKanali on its channels) for the report window. A span whose start is not before its
// end keeps the dialog open with the focus on the start date. Escape and the cancel button give
// kCancel and leave the request as it was.
#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarvo {

class TChannelFrame;
class TDataSetGrid;
class TDModule;
class TReportFrame;

class TGenIzvestajForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGenerate = 6;
    static constexpr int kCancel = 2;
    static constexpr int kHelpTopic = 1020;

    TGenIzvestajForm(TDModule& dm, bool offerWorkOrders, QWidget* parent = nullptr);

    // Replaces every text of the dialog from the string table; runs on every show.
    void FormShow();
    // The by-time box changed: shows the matching span section.
    void SelectReportSourceCheckBoxClick();
    // A date was picked: it becomes the date of the matching time picker.
    void StartDateChange();
    void EndDateChange();
    // The generate button.
    void Button1Click();
    // The help button (and F1): the dialog's help topic.
    void HelpClick();

    void reject() override { done(kCancel); }

    TReportFrame* Reports;    // report navigator and editors (Izvestaji)
    TChannelFrame* Channels;  // channel navigator and grid (Kanali)
    QWidget* SourceStrip;
    QCheckBox* SelectReportSourceCheckBox;
    QGroupBox* PoVremenuGroupBox;
    QLabel* Label1;
    QDateEdit* StartDate;
    QDateTimeEdit* StartTime;
    QLabel* Label2;
    QDateEdit* EndDate;
    QDateTimeEdit* EndTime;
    QGroupBox* PoIzvestajuGroupBox;
    TDataSetGrid* ZavrseniRN_DBGrid;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSpan();
    void OpenDefinitions();
    // Shows the span of the report request in the pickers.
    void ShowRequest();
    void ShowSpan();
    void OpenWorkOrders();
    // Writes what is still in editing in the definitions; false when a row was refused.
    bool PostDefinitions();
    // Leaves the data module's report tables on the report shown in the dialog.
    void PositionDataModule();

    TDModule& dm_;
};

// The main window's report entry: the dialog (work orders offered when the network has a
// programmer), then on generate the report window; the dialog is destroyed in every case.
void ReportFlow(QWidget* owner, TDModule& dm, bool networkHasProgrammer);

}  // namespace tarvo
