/*
 * Implements the two grid frames of the report generation dialog. TReportFrame edits Izvestaji
 * through a hidden grid plus a line editor and two spin boxes; TChannelFrame edits the Kanali rows
 * of one report. The channel model is filtered on report_, which ShowReport sets, and PrimeRow
 * writes that same key into new channel rows. ShowRecord copies the current report row into the
 * editors, Store writes what the operator changes back into the row, and showing_ keeps the two
 * from echoing each other. CheckRow and CheckDelete accept a row with an empty text and refuse it
 * with a message.
 */
#include "reports/ReportDefinitions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "db/GridQueries.h"
#include "db/DataModule.h"

namespace tarvo {

namespace {

// Used as the maximum length of the description editor in the channel grid.
constexpr int kChannelTitleLength = 50;  // text(50) of Kanali.Opis
// A new report's value range until the operator sets it.
constexpr int kNewMaximum = 100;
constexpr int kNewMinimum = 0;

// What the checks before writing say (fixed texts: the string table has none for them).
const char* const kReportName = "Unesite naziv izvestaja.";
const char* const kReportRange = "MAX. VREDNOST mora biti veca od MIN. VREDNOST.";
const char* const kReportHasChannels = "Izvestaj \"%1\" ima parametre. Najpre obrisite njegove parametre.";
const char* const kChannelValue = "Izaberite parametar iz liste zapisanih vrednosti.";

QString Text(const char* text) { return QString::fromUtf8(text); }

// The frame's layout taken as a vertical box; qobject_cast gives null if it is any other kind.
QVBoxLayout* FrameLayout(TGridFrame& frame) { return qobject_cast<QVBoxLayout*>(frame.layout()); }

// Shows only the rows of one master key (none for a null key).
void FilterByKey(TEditModel& model, const QString& field, const QVariant& key)
{
    model.setFilter(KeyFilter(model.Qualified(field), key));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TChannelFrame

TChannelFrame::TChannelFrame(TDModule& dm, QWidget* parent) : TGridFrame(parent), Label5(new QLabel(this)), dm_(dm)
{
    setObjectName(QStringLiteral("ChannelFrame"));
    Navigator()->setObjectName(QStringLiteral("DBNavigator2"));
    Grid()->setObjectName(QStringLiteral("DBGrid1"));
    FrameLayout(*this)->insertWidget(0, Label5);
}

void TChannelFrame::Open()
{
    // A repeated Open keeps the model, its lookup and its filter and only reads the rows again.
    if (IsOpen()) {
        Reload();
        return;
    }
    auto* model = new TEditModel(dm_.Database(), QStringLiteral("Kanali"));
    model->SetOrderBy({QStringLiteral("ID_Kanala")});
    // report_ may still be null at this point, so the grid stays empty until ShowReport names a
    // report.
    FilterByKey(*model, QStringLiteral("ID_Izvestaja"), report_);
    const int opis = model->Column(QStringLiteral("Opis"));
    const int value = model->Column(QStringLiteral("ID_Value"));
    // The recorded value is chosen by its name among all recorded values.
    model->SetLookup(value,
                     DataSetLookup(dm_.ADOTableReportValues, QStringLiteral("ID_Value"), QStringLiteral("Naziv")));
    Attach(model);
    Grid()->Delegate()->SetMaxLength(opis, kChannelTitleLength);
    Grid()->SetColumns({{opis, 280}, {value, 188}});
    Reload(false);
    ApplyTexts();
}

void TChannelFrame::ApplyTexts()
{
    Label5->setText(Str(StrIzborParametra));
    Navigator()->setToolTip(Str(StrHNavIzborPar));
    Navigator()->SetHints(NavigatorHints(StrHPrviPar));
    // Labels and hints are set even before Open; column titles need the model, so they wait for
    // it.
    if (!IsOpen())
        return;
    Model()->SetTitle(Model()->Column(QStringLiteral("Opis")), Str(StrKOpisPar));
    Model()->SetTitle(Model()->Column(QStringLiteral("ID_Value")), Str(StrKPar));
}

void TChannelFrame::ShowReport(const QVariant& reportId)
{
    if (!IsOpen())
        return;
    // Keys are compared as text, so an int 5 and a string "5" count as the same report.
    const bool same = reportId.isNull() == report_.isNull() && reportId.toString() == report_.toString();
    report_ = reportId;
    // Refiltering and reloading are skipped so that a row being edited is left untouched.
    if (same && IsEditing())  // the report was written again: its channels stay as they are
        return;
    FilterByKey(*Model(), QStringLiteral("ID_Izvestaja"), report_);
    Reload(same);
}

void TChannelFrame::PrimeRow(int row)
{
    // CanInsert refuses inserts while report_ is null.
    Model()->setData(Model()->index(row, Model()->Column(QStringLiteral("ID_Izvestaja"))), report_);
}

QString TChannelFrame::CheckRow(int row) const
{
    const QVariant value = Model()->Value(row, QStringLiteral("ID_Value"));
    const QString id = QStringLiteral("ID_Value");
    // A null value and an ID whose lookup in ADOTableReportValues comes back null are both
    // refused.
    if (value.isNull() || dm_.ADOTableReportValues.LookupValue(id, value, id).isNull())
        return Text(kChannelValue);
    return {};
}

// ---------------------------------------------------------------------------------------------
// TReportFrame

TReportFrame::TReportFrame(TDModule& dm, QWidget* parent)
    : TGridFrame(parent),
      Label3(new QLabel(this)),
      Label6(new QLabel(this)),
      NazivEdit(new QLineEdit(this)),
      Label7(new QLabel(this)),
      MaximumEdit(new QSpinBox(this)),
      Label4(new QLabel(this)),
      MinimumEdit(new QSpinBox(this)),
      dm_(dm)
{
    setObjectName(QStringLiteral("ReportFrame"));
    Navigator()->setObjectName(QStringLiteral("DBNavigator1"));
    NazivEdit->setObjectName(QStringLiteral("DBEditNaziv"));
    MaximumEdit->setObjectName(QStringLiteral("DBEditMaximum"));
    MinimumEdit->setObjectName(QStringLiteral("DBEditMinimum"));
    NazivEdit->setMaxLength(kNameLength);
    // The range matches the int16 columns, so a value typed here always fits.
    for (QSpinBox* spin : {MaximumEdit, MinimumEdit})
        spin->setRange(-32768, 32767);  // int16 columns

    // The reports are chosen with the navigator; the row itself is shown in the editors.
    Grid()->hide();
    QVBoxLayout* layout = FrameLayout(*this);
    layout->insertWidget(0, Label3);
    auto* fields = new QGridLayout;
    fields->addWidget(Label6, 0, 0);
    fields->addWidget(NazivEdit, 0, 1, 1, 3);
    fields->addWidget(Label7, 1, 0);
    fields->addWidget(MaximumEdit, 1, 1);
    fields->addWidget(Label4, 1, 2);
    fields->addWidget(MinimumEdit, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    layout->addLayout(fields);

    // textEdited fires only when the operator types, so setText in ShowRecord writes nothing back.
    // valueChanged also fires for setValue, which is what showing_ guards against.
    connect(NazivEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { Store(QStringLiteral("Naziv"), text); });
    connect(MaximumEdit, &QSpinBox::valueChanged, this, [this](int v) { Store(QStringLiteral("Maximum"), v); });
    connect(MinimumEdit, &QSpinBox::valueChanged, this, [this](int v) { Store(QStringLiteral("Minimum"), v); });
    connect(this, &TGridFrame::CurrentChanged, this, &TReportFrame::ShowRecord);
    // After an insert that leaves a row being edited, the focus goes to the new report's name.
    connect(Navigator(), &TDBNavigator::Clicked, this, [this](TDBNavigator::Button b) {
        if (b == TDBNavigator::Insert && IsEditing())
            Edit();  // a new report starts with its name
    });
    ShowRecord();
}

void TReportFrame::Open(const QVariant& reportId)
{
    if (!IsOpen()) {
        auto* model = new TEditModel(dm_.Database(), QStringLiteral("Izvestaji"));
        model->SetOrderBy({QStringLiteral("ID_Izvestaja")});
        Attach(model);
        Grid()->SetColumns({{model->Column(QStringLiteral("Naziv")), 0},
                            {model->Column(QStringLiteral("Maximum")), 0},
                            {model->Column(QStringLiteral("Minimum")), 0}});
        // Connected only once, inside the first Open, so edits and reloads refresh the editors
        // without doubled calls.
        connect(model, &QAbstractItemModel::dataChanged, this, &TReportFrame::ShowRecord);
        connect(model, &QAbstractItemModel::modelReset, this, &TReportFrame::ShowRecord);
        SetEditable(true);
    }
    Reload(false);
    // If no row matches, the current row stays where Reload left it; if several rows match, the
    // last one wins.
    for (int row = 0; row < Model()->rowCount(); ++row) {
        if (!reportId.isNull() && Model()->Key(row).toString() == reportId.toString())
            SetCurrentRow(row);
    }
    ApplyTexts();
    ShowRecord();
}

void TReportFrame::ApplyTexts()
{
    Label3->setText(Str(StrIzborIzvestaja));
    Navigator()->setToolTip(Str(StrHNavIzborIzv));
    Navigator()->SetHints(NavigatorHints(StrHPrviIzv));
    Label6->setText(Str(StrIzborIzvestajaNaziv));
    Label7->setText(Str(StrMaxV));
    Label4->setText(Str(StrMinV));
}

void TReportFrame::Edit()
{
    if (CurrentRow() < 0)
        return;
    NazivEdit->setFocus();
    NazivEdit->selectAll();
}

void TReportFrame::ShowRecord()
{
    // The row is -1 when the frame is closed or has no current row; the editors then show an empty
    // name and 0, and they are disabled.
    const int row = IsOpen() ? CurrentRow() : -1;
    const auto value = [&](const char* field) {
        return row < 0 ? QVariant() : Model()->Value(row, QString::fromLatin1(field));
    };
    showing_ = true;
    const QString name = value("Naziv").toString();
    if (NazivEdit->text() != name)  // keeps the cursor where the operator types
        NazivEdit->setText(name);
    // A null field becomes 0 through toInt.
    MaximumEdit->setValue(value("Maximum").toInt());
    MinimumEdit->setValue(value("Minimum").toInt());
    showing_ = false;
    for (QWidget* editor :
         {static_cast<QWidget*>(NazivEdit), static_cast<QWidget*>(MaximumEdit), static_cast<QWidget*>(MinimumEdit)})
        editor->setEnabled(row >= 0 && Editable());
}

void TReportFrame::Store(const QString& field, const QVariant& value)
{
    const int row = CurrentRow();
    // Drops the writes that come from ShowRecord's own setValue calls, and any write made while no
    // row is current.
    if (showing_ || !IsOpen() || row < 0)
        return;
    Model()->setData(Model()->index(row, Model()->Column(field)), value);
}

void TReportFrame::PrimeRow(int row)
{
    // The defaults 100 and 0 already pass the range check in CheckRow.
    Model()->setData(Model()->index(row, Model()->Column(QStringLiteral("Maximum"))), kNewMaximum);
    Model()->setData(Model()->index(row, Model()->Column(QStringLiteral("Minimum"))), kNewMinimum);
}

QString TReportFrame::CheckRow(int row) const
{
    // A name of spaces only is refused as well.
    if (Model()->Value(row, QStringLiteral("Naziv")).toString().trimmed().isEmpty())
        return Text(kReportName);
    const QVariant maximum = Model()->Value(row, QStringLiteral("Maximum"));
    const QVariant minimum = Model()->Value(row, QStringLiteral("Minimum"));
    // The report chart's value axis runs from Minimum to Maximum.
    if (maximum.isNull() || minimum.isNull() || maximum.toInt() <= minimum.toInt())
        return Text(kReportRange);
    return {};
}

QString TReportFrame::CheckDelete(int row) const
{
    // Its channels would stay behind, out of sight of the channel grid.
    const Lookup channels = ReportChannelCount(Model()->database(), Model()->Key(row));
    // A lookup error becomes the refusal text; an empty result row gives an empty error text,
    // which lets the delete go ahead.
    if (!channels.Error.isEmpty() || channels.Row.isEmpty())
        return channels.Error;
    if (channels.Row[0].toInt() > 0)
        return Text(kReportHasChannels).arg(Model()->Value(row, QStringLiteral("Naziv")).toString());
    return {};
}

}  // namespace tarvo
