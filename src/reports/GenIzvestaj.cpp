#include "reports/GenIzvestaj.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "db/DataModule.h"
#include "db/DayTime.h"
#include "db/DbError.h"
#include "device/Operator.h"
#include "dialogs/DataSetGrid.h"
#include "dialogs/Strings.h"
#include "reports/Report.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportRequest.h"
#include "widgets/DialogParts.h"
#include "widgets/Help.h"
#include "widgets/RunModal.h"

namespace tarvo {

namespace {

const QString kIdIzvestaja = QStringLiteral("ID_Izvestaja");
constexpr int kSpanHeight = 130;

void ShowDbError(const DbError& e) { Op().Message(e.Text().toStdString(), {}, BoxIcon::Error); }

void OpenOrRefresh(TDataSet& set)
{
    if (set.IsOpen())
        set.Refresh();
    else
        set.Open();
}

// A date picker with a drop-down calendar and a picker of the time of day that holds the whole
// date-time.
QDateEdit* DatePicker(QWidget* parent, const char* name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

QDateTimeEdit* TimePicker(QWidget* parent, const char* name)
{
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

// Shows a day count in both pickers of a pair.
void ShowDayTime(QDateEdit* date, QDateTimeEdit* time, double days)
{
    const QDateTime moment = DateTimeFromDays(days);
    time->setDateTime(moment);
    date->setDate(moment.date());
}

// The date picked in one picker replaces the date of the other, which keeps its time of day.
void CopyDate(const QDateEdit* date, QDateTimeEdit* time)
{
    QDateTime moment = time->dateTime();
    moment.setDate(date->date());
    time->setDateTime(moment);
}

}  // namespace

TGenIzvestajForm::TGenIzvestajForm(TDModule& dm, bool offerWorkOrders, QWidget* parent)
    : QDialog(parent),
      Reports(new TReportFrame(dm, this)),
      Channels(new TChannelFrame(dm, this)),
      SourceStrip(new QWidget(this)),
      SelectReportSourceCheckBox(new QCheckBox(SourceStrip)),
      PoVremenuGroupBox(new QGroupBox(this)),
      PoIzvestajuGroupBox(new QGroupBox(this)),
      Button1(new QPushButton(this)),
      Button2(new QPushButton(this)),
      dm_(dm)
{
    setObjectName(QStringLiteral("GenIzvestajForm"));
    SelectReportSourceCheckBox->setObjectName(QStringLiteral("SelectReportSourceCheckBox"));
    PoVremenuGroupBox->setObjectName(QStringLiteral("PoVremenuGroupBox"));
    PoIzvestajuGroupBox->setObjectName(QStringLiteral("PoIzvestajuGroupBox"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    FixClientArea(*this, {516, 573});
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &TGenIzvestajForm::HelpClick);
    qApp->installEventFilter(this);

    auto* strip = new QHBoxLayout(SourceStrip);
    strip->setContentsMargins(4, 0, 4, 0);
    strip->addWidget(SelectReportSourceCheckBox);
    BuildSpan();

    // Enter in an editor must not start a report.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Reports);
    layout->addWidget(Channels, 1);
    layout->addWidget(SourceStrip);
    layout->addWidget(PoVremenuGroupBox);  // the two span sections take turns in one place
    layout->addWidget(PoIzvestajuGroupBox);
    layout->addLayout(buttons);

    connect(SelectReportSourceCheckBox, &QCheckBox::toggled, this, &TGenIzvestajForm::SelectReportSourceCheckBoxClick);
    connect(Button1, &QPushButton::clicked, this, &TGenIzvestajForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TGenIzvestajForm::reject);

    OpenDefinitions();
    ShowRequest();
    OpenWorkOrders();
    SourceStrip->setVisible(offerWorkOrders);
    SelectReportSourceCheckBox->setChecked(!offerWorkOrders);
    ShowSpan();
    FormShow();
}

void TGenIzvestajForm::OpenDefinitions()
{
    // The channels follow the report, and are written before it is left.
    Reports->SetDetail(Channels);
    connect(Reports, &TGridFrame::CurrentChanged, this, [this] { Channels->ShowReport(Reports->CurrentKey()); });
    QVariant current;
    try {
        // The drop-down of recorded values lists them as they are now.
        OpenOrRefresh(dm_.ADOTableReportValues);
        if (dm_.ADOTableIzvestaji.IsOpen())
            current = dm_.ADOTableIzvestaji.Field(kIdIzvestaja);
    } catch (const DbError& e) {
        ShowDbError(e);
    }
    Channels->Open();
    Channels->SetEditable(true);
    Reports->Open(current);  // the report the data module is on: the last one chosen
    Channels->ShowReport(Reports->CurrentKey());
}

void TGenIzvestajForm::ShowRequest()
{
    // The span of the request, the last 24 hours up to now when there is none yet.
    if (!ReportTimeSet(ReportStart))
        ReportStart = DaysNow() - 1.0;
    ShowDayTime(StartDate, StartTime, ReportStart);
    if (!ReportTimeSet(ReportEnd))
        ReportEnd = DaysNow();
    ShowDayTime(EndDate, EndTime, ReportEnd);
}

void TGenIzvestajForm::BuildSpan()
{
    Label1 = new QLabel(PoVremenuGroupBox);
    StartDate = DatePicker(PoVremenuGroupBox, "StartDate");
    StartTime = TimePicker(PoVremenuGroupBox, "StartTime");
    Label2 = new QLabel(PoVremenuGroupBox);
    EndDate = DatePicker(PoVremenuGroupBox, "EndDate");
    EndTime = TimePicker(PoVremenuGroupBox, "EndTime");
    auto* times = new QGridLayout(PoVremenuGroupBox);
    times->addWidget(Label1, 0, 0);
    times->addWidget(StartDate, 0, 1);
    times->addWidget(StartTime, 1, 1);
    times->addWidget(Label2, 0, 2);
    times->addWidget(EndDate, 0, 3);
    times->addWidget(EndTime, 1, 3);
    times->setColumnStretch(1, 1);
    times->setColumnStretch(3, 1);
    times->setRowStretch(2, 1);
    connect(StartDate, &QDateEdit::dateChanged, this, &TGenIzvestajForm::StartDateChange);
    connect(EndDate, &QDateEdit::dateChanged, this, &TGenIzvestajForm::EndDateChange);

    ZavrseniRN_DBGrid = new TDataSetGrid(PoIzvestajuGroupBox);
    ZavrseniRN_DBGrid->setObjectName(QStringLiteral("ZavrseniRN_DBGrid"));
    const auto shown = [](const QVariant& value) {
        return value.isNull() ? QString()
                              : DateTimeFromDays(value.toDouble()).toString(QStringLiteral("dd/MM/yy HH:mm"));
    };
    ZavrseniRN_DBGrid->SetColumns({{QStringLiteral("RedniBroj"), 55, {}},
                                   {QStringLiteral("Naziv"), 275, {}},
                                   {QStringLiteral("End"), 140, shown}});
    auto* orders = new QVBoxLayout(PoIzvestajuGroupBox);
    orders->setContentsMargins(2, 2, 2, 2);
    orders->addWidget(ZavrseniRN_DBGrid);
    // Both span sections take the same place; the channel grid takes the rest of the height.
    for (QGroupBox* box : {PoVremenuGroupBox, PoIzvestajuGroupBox})
        box->setFixedHeight(kSpanHeight);
}

void TGenIzvestajForm::OpenWorkOrders()
{
    // Reopened so that the newest list is shown, with its last order chosen.
    TStoredQuery& orders = dm_.ADOStoredProcZavrseniRN;
    try {
        orders.Close();
        orders.Open();
        orders.Last();
        ZavrseniRN_DBGrid->Load(orders);
    } catch (const DbError& e) {
        ShowDbError(e);
    }
}

void TGenIzvestajForm::FormShow()
{
    setWindowTitle(Str(StrCaptionGI));
    Reports->ApplyTexts();
    Channels->ApplyTexts();
    SelectReportSourceCheckBox->setText(Str(StrIzvestajVreme));
    ZavrseniRN_DBGrid->SetTitle(0, Str(StrKRB));
    ZavrseniRN_DBGrid->SetTitle(1, Str(StrKNaziv));
    ZavrseniRN_DBGrid->SetTitle(2, Str(StrKVremeZavrsetka));
    PoIzvestajuGroupBox->setTitle(Str(StrIzaberiProces));
    PoVremenuGroupBox->setTitle(Str(StrIzaberiVremPer));
    Label1->setText(Str(StrOdG));
    Label2->setText(Str(StrDo));
    Label1->setText(Str(StrGOd));
    Label2->setText(Str(StrGDo));
    Button1->setText(Str(StrBGenerisi));
    Button2->setText(Str(StrBOtkazi));
}

void TGenIzvestajForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TGenIzvestajForm::eventFilter(QObject* watched, QEvent* event)
{
    // The title bar's help button announces the what's-this mode to the application; the
    // dialog answers it with its help topic instead.
    if (watched == qApp && event->type() == QEvent::EnterWhatsThisMode && isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            QWhatsThis::leaveWhatsThisMode();
            HelpClick();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void TGenIzvestajForm::HelpClick() { OpenHelpTopic(kHelpTopic); }

void TGenIzvestajForm::SelectReportSourceCheckBoxClick() { ShowSpan(); }

void TGenIzvestajForm::ShowSpan()
{
    const bool byTime = SelectReportSourceCheckBox->isChecked();
    PoVremenuGroupBox->setVisible(byTime);
    PoIzvestajuGroupBox->setVisible(!byTime);
}

void TGenIzvestajForm::StartDateChange() { CopyDate(StartDate, StartTime); }

void TGenIzvestajForm::EndDateChange() { CopyDate(EndDate, EndTime); }

void TGenIzvestajForm::Button1Click()
{
    // The report is drawn from its stored definition: what is still in editing is written first.
    if (!PostDefinitions())
        return;
    const int row = Reports->CurrentRow();
    const QString name = row >= 0 ? Reports->Model()->Value(row, QStringLiteral("Naziv")).toString() : QString();
    ReportTitles titles;
    if (SelectReportSourceCheckBox->isChecked()) {
        ReportStart = DaysFromDateTime(StartTime->dateTime());
        ReportEnd = DaysFromDateTime(EndTime->dateTime());
        titles = TitlesByTime(name);
    } else {
        // The chosen finished work order; an empty list reads as zeros and fails the check below.
        TDataSet& order = dm_.ADOStoredProcZavrseniRN;
        const bool open = order.IsOpen();
        ReportStart = open ? order.AsFloat(QStringLiteral("Start")) : 0.0;
        ReportEnd = open ? order.AsFloat(QStringLiteral("End")) : 0.0;
        titles =
            open ? TitlesByWorkOrder(name, order.AsString(QStringLiteral("Naziv")),
                                     order.AsInt(QStringLiteral("RedniBroj")), order.AsString(QStringLiteral("Opis")))
                 : TitlesByWorkOrder(name, {}, 0, {});
    }
    ReportTitle = titles.title;
    ReportSubtitle = titles.subtitle;
    if (ReportStart >= ReportEnd) {
        setResult(0);
        StartDate->setFocus();
        return;
    }
    PositionDataModule();
    done(kGenerate);
}

bool TGenIzvestajForm::PostDefinitions() { return Channels->Post() && Reports->Post(); }

void TGenIzvestajForm::PositionDataModule()
{
    // The dialog wrote through its own models: the data module's snapshots are read again.
    try {
        OpenOrRefresh(dm_.ADOTableReportValues);
        TTable& reports = dm_.ADOTableIzvestaji;
        OpenOrRefresh(reports);
        const QVariant key = Reports->CurrentKey();
        if (!key.isNull())
            reports.Locate(kIdIzvestaja, key);
        // ADOTableKanali follows its master to the report's channels.
    } catch (const DbError& e) {
        ShowDbError(e);
    }
}

void ReportFlow(QWidget* owner, TDModule& dm, bool networkHasProgrammer)
{
    TGenIzvestajForm dialog(dm, networkHasProgrammer, owner);
    if (RunModal(dialog) == TGenIzvestajForm::kGenerate)
        ShowReportWindow(owner, dm);
}

}  // namespace tarvo
