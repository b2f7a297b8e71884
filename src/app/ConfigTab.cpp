/*
 * Three linked editable grids for the configuration: groups (Grupe), devices (Mreza) and the
 * recorded values (Vrednosti_Test) of the current device, stacked by TConfigTab. Each frame's Open
 * builds its TEditModel once, with the lookups, editor limits and column widths, and on later
 * calls only reloads it. ApplyTexts takes titles and hints from the string table. Before a row is
 * written, CheckRow returns an empty string to accept it, or else the text of the first problem
 * found: a name, an address digit, a lookup, or a bus-address clash found by a database query. The
 * device grid's current row drives the value grid through ShowDevice, which loads that device's
 * parameters from the data module. Writing groups refreshes the data module's Grupe snapshot,
 * which the device grid uses to name groups.
 */
#include "app/ConfigTab.h"

#include <QSqlError>
#include <QVBoxLayout>
#include <cmath>

#include "db/GridQueries.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "device/Operator.h"
#include "dialogs/Strings.h"

namespace tarvo {

namespace {

// Used both as the editor's limit and in CheckName, so typing and checking agree on 50 characters.
constexpr int kNameLength = 50;  // text(50) of every name column

// What the checks before writing say (fixed texts: the string table has none for them).
const char* const kGroupName = "Unesite naziv grupe.";
const char* const kGroupAddress = "Adresa grupe mora biti ceo broj od 0 do 9.";
// %1 is filled with the new group digit and %2 to %4 with the three fields of the clash row, so
// "(%1%4)" shows a two-digit bus address such as 35 for group 3 and unit 5.
const char* const kGroupClash =
    "Sa adresom grupe %1 uredjaji \"%2\" i \"%3\" bi imali istu adresu na magistrali (%1%4).";
const char* const kDeviceGroup = "Izaberite grupu uredjaja iz liste postojecih grupa.";
const char* const kDeviceType = "Izaberite tip uredjaja iz liste postojecih tipova.";
const char* const kDeviceName = "Unesite naziv uredjaja.";
const char* const kDeviceAddress = "Adresa uredjaja mora biti ceo broj od 0 do 9.";
// %1%2 prints the group digit followed by the unit digit, which together make the bus address.
const char* const kDeviceClash = "Adresu %1%2 na magistrali vec ima uredjaj \"%3\".";
const char* const kDeviceHasValues = "Uredjaj \"%1\" ima zapisane vrednosti. Najpre obrisite njegove vrednosti.";
const char* const kValueParameter = "Izaberite parametar (mnemonik) iz liste parametara ovog uredjaja.";
const char* const kValueName = "Unesite naziv vrednosti.";
const char* const kValueColour = "Izaberite boju iz liste boja.";
const char* const kNameTooLong = "Naziv moze imati najvise 50 znakova.";

QString Text(const char* text) { return QString::fromUtf8(text); }

// A bus address digit: a whole number from 0 to 9.
bool IsDigit(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Numbers and numeric text both pass if whole and from 0 to 9: 7 and "7" are accepted, while
    // 7.5 fails the floor test (floor gives 7), and 10 and -1 fail the range test.
    return !value.isNull() && ok && number >= 0 && number <= 9 && std::floor(number) == number;
}

// Returns the missing-name text for an empty or all-blank name, and the too-long text for more
// than 50 characters; the length is counted before trimming. An empty result means the name is
// fine.
QString CheckName(const QVariant& value, const char* missing)
{
    const QString name = value.toString();
    if (name.trimmed().isEmpty())
        return Text(missing);
    if (name.size() > kNameLength)
        return Text(kNameTooLong);
    return {};
}

void ShowDbError(const DbError& e) { Op().Message(e.Text().toStdString(), {}, BoxIcon::Error); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGroupFrame

TGroupFrame::TGroupFrame(TDModule& dm, QWidget* parent) : TGridFrame(parent), dm_(dm)
{
    setObjectName(QStringLiteral("GroupBox_Groups"));
    Navigator()->setObjectName(QStringLiteral("DBNavigatorGroup"));
    Grid()->setObjectName(QStringLiteral("DBGridGroup"));
}

void TGroupFrame::Open()
{
    // Open can be called again; after the first call it only reloads the existing model.
    if (IsOpen()) {
        Reload();
        return;
    }
    auto* model = new TEditModel(dm_.Database(), QStringLiteral("Grupe"));
    model->SetOrderBy({QStringLiteral("ID_Grupe")});
    Attach(model);
    const int naziv = model->Column(QStringLiteral("Naziv"));
    const int adresa = model->Column(QStringLiteral("Adresa"));
    Grid()->Delegate()->SetMaxLength(naziv, kNameLength);
    Grid()->Delegate()->SetDigit(adresa);
    Grid()->SetColumns({{naziv, 496}, {adresa, 91}});
    Reload(false);
    ApplyTexts();
}

void TGroupFrame::ApplyTexts()
{
    setTitle(Str(StrTabGrupa));
    Navigator()->SetHints(NavigatorHints(StrHPrviGru));
    // Titles and hints are always set, but column titles only once a model exists, so this is safe
    // to call both before and after Open.
    if (!IsOpen())
        return;
    Model()->SetTitle(Model()->Column(QStringLiteral("Naziv")), Str(StrKolNaziv));
    Model()->SetTitle(Model()->Column(QStringLiteral("Adresa")), Str(StrKolAdrG));
}

QString TGroupFrame::CheckRow(int row) const
{
    const TEditModel* m = Model();
    // The checks run in a fixed order, and the first failure is the only message returned.
    QString problem = CheckName(m->Value(row, QStringLiteral("Naziv")), kGroupName);
    if (!problem.isEmpty())
        return problem;
    const QVariant address = m->Value(row, QStringLiteral("Adresa"));
    if (!IsDigit(address))
        return Text(kGroupAddress);
    // An inserted group has no key yet and skips the clash query; only a stored group's new digit
    // is checked against the devices already in it.
    if (m->IsInserted(row))
        return {};
    // A new group digit must not give one of the group's devices the bus address of a device
    // in another group.
    const Lookup clash = GroupAddressClash(m->database(), m->Key(row), address);
    // A failed query blocks the write with the database's text, just as a clash does.
    if (!clash.Error.isEmpty())
        return clash.Error;
    if (!clash.Row.isEmpty())
        return Text(kGroupClash)
            .arg(address.toInt())
            .arg(clash.Row[0].toString(), clash.Row[1].toString(), clash.Row[2].toString());
    return {};
}

// ---------------------------------------------------------------------------------------------
// TDeviceFrame

TDeviceFrame::TDeviceFrame(TDModule& dm, QWidget* parent) : TGridFrame(parent), dm_(dm)
{
    setObjectName(QStringLiteral("GroupBox_Devices"));
    Navigator()->setObjectName(QStringLiteral("DBNavigatorDevices"));
    Grid()->setObjectName(QStringLiteral("DBGridDevices"));
}

void TDeviceFrame::Open()
{
    if (IsOpen()) {
        Reload();
        return;
    }
    auto* model = new TEditModel(dm_.Database(), QStringLiteral("Mreza"));
    model->SetOrderBy({QStringLiteral("ID_Grupe"), QStringLiteral("ID_Uredjaja")});
    const int grupa = model->Column(QStringLiteral("ID_Grupe"));
    const int tip = model->Column(QStringLiteral("ID_Tip"));
    const int naziv = model->Column(QStringLiteral("Naziv"));
    const int adresa = model->Column(QStringLiteral("Adresa"));
    model->SetLookup(grupa, DataSetLookup(dm_.ADOTableGrupe, QStringLiteral("ID_Grupe"), QStringLiteral("Naziv")));
    model->SetLookup(tip, DataSetLookup(dm_.ADOTableUredjaji, QStringLiteral("ID_Tip"), QStringLiteral("Naziv")));
    Attach(model);
    Grid()->Delegate()->SetMaxLength(naziv, kNameLength);
    Grid()->Delegate()->SetDigit(adresa);
    Grid()->SetColumns({{grupa, 0}, {tip, 100}, {naziv, 274}, {adresa, 88}});
    Reload(false);
    ApplyTexts();
}

void TDeviceFrame::ApplyTexts()
{
    setTitle(Str(StrTabUredjaja));
    Navigator()->SetHints(NavigatorHints(StrHPrviUre));
    if (!IsOpen())
        return;
    Model()->SetTitle(Model()->Column(QStringLiteral("ID_Grupe")), Str(StrKolGrupa));
    Model()->SetTitle(Model()->Column(QStringLiteral("ID_Tip")), Str(StrKolTip));
    Model()->SetTitle(Model()->Column(QStringLiteral("Naziv")), Str(StrKolNazivDevices));
    Model()->SetTitle(Model()->Column(QStringLiteral("Adresa")), Str(StrKolAdresa));
}

QString TDeviceFrame::CheckRow(int row) const
{
    const TEditModel* m = Model();
    const QSqlDatabase db = m->database();
    QString error;
    const QVariant group = m->Value(row, QStringLiteral("ID_Grupe"));
    // A false result with no error text means the key is absent; a false result with error text
    // means the query failed, and that text is shown instead.
    if (!KeyExists(db, QStringLiteral("Grupe"), QStringLiteral("ID_Grupe"), group, &error))
        return error.isEmpty() ? Text(kDeviceGroup) : error;
    if (!KeyExists(db, QStringLiteral("Uredjaji"), QStringLiteral("ID_Tip"), m->Value(row, QStringLiteral("ID_Tip")),
                   &error))
        return error.isEmpty() ? Text(kDeviceType) : error;
    QString problem = CheckName(m->Value(row, QStringLiteral("Naziv")), kDeviceName);
    if (!problem.isEmpty())
        return problem;
    const QVariant address = m->Value(row, QStringLiteral("Adresa"));
    if (!IsDigit(address))
        return Text(kDeviceAddress);
    // No two devices on one bus address (group digit and unit digit).
    const QVariant self = m->IsInserted(row) ? QVariant(-1) : m->Key(row);
    const Lookup clash = DeviceAddressClash(db, self, address, group);
    if (!clash.Error.isEmpty())
        return clash.Error;
    if (!clash.Row.isEmpty())
        return Text(kDeviceClash).arg(clash.Row[1].toInt()).arg(address.toInt()).arg(clash.Row[0].toString());
    return {};
}

QString TDeviceFrame::CheckDelete(int row) const
{
    // Its recorded values would stay behind, out of sight of the value grid.
    const Lookup values = DeviceValueCount(Model()->database(), Model()->Key(row));
    if (!values.Error.isEmpty())
        return values.Error;
    // An empty result row counts as no values, and only a count above zero refuses the delete.
    if (!values.Row.isEmpty() && values.Row[0].toInt() > 0)
        return Text(kDeviceHasValues).arg(Model()->Value(row, QStringLiteral("Naziv")).toString());
    return {};
}

// ---------------------------------------------------------------------------------------------
// TValueFrame

TValueFrame::TValueFrame(TDModule& dm, QWidget* parent) : TGridFrame(parent), dm_(dm)
{
    setObjectName(QStringLiteral("GroupBox_Parametars"));
    Navigator()->setObjectName(QStringLiteral("DBNavigatorValues"));
    Grid()->setObjectName(QStringLiteral("DBGridValues"));
}

void TValueFrame::Open()
{
    if (IsOpen()) {
        Reload();
        return;
    }
    auto* model = new TEditModel(dm_.Database(), QStringLiteral("Vrednosti_Test"));
    model->SetOrderBy({QStringLiteral("ID_Value")});
    model->setFilter(KeyFilter(model->Qualified(QStringLiteral("ID_Uredjaja")), QVariant()));  // no device yet
    const int parametar = model->Column(QStringLiteral("ID_Parametra"));
    const int naziv = model->Column(QStringLiteral("Naziv"));
    const int boja = model->Column(QStringLiteral("Boja"));

    // Captures this, so the shown text follows whatever parameters_ holds when the grid asks, not
    // the parameters at Open time. An id missing from the current device's parameters shows as
    // empty.
    const auto text = [this](const QVariant& id, bool mnemonic) {
        const Parameter* p = FindParameter(id);
        return p ? (mnemonic ? p->Mnemonic : p->Description) : QString();
    };
    // The mnemonic column offers "mnemonic - description" (mnemonic "T" with description "Temp"
    // gives "T - Temp"), and the description column offers the description alone; both store the
    // parameter's Id.
    const auto list = [this](bool mnemonic) {
        TLookup::Choices choices;
        for (const Parameter& p : parameters_) {
            const QString shown = mnemonic ? p.Mnemonic + QStringLiteral(" - ") + p.Description : p.Description;
            choices.emplace_back(shown, p.Id);
        }
        return choices;
    };
    model->SetLookup(parametar, {[text](const QVariant& id) { return text(id, true); }, [list] { return list(true); }});
    // A second column driven by the same ID_Parametra, showing the description; its index is kept
    // because the model has no named column for it.
    opisColumn_ = model->AddLookupColumn(
        parametar, {[text](const QVariant& id) { return text(id, false); }, [list] { return list(false); }});
    model->SetLookup(boja, DataSetLookup(dm_.ADOColorTable, QStringLiteral("ColorID"), QStringLiteral("Name")));
    Attach(model);
    Grid()->Delegate()->SetMaxLength(naziv, kNameLength);
    Grid()->SetColumns({{parametar, 78}, {opisColumn_, 209}, {naziv, 210}, {boja, 97}});
    Reload(false);
    ApplyTexts();
}

void TValueFrame::ApplyTexts()
{
    setTitle(Str(StrTabParam));
    Navigator()->SetHints(NavigatorHints(StrHPrviVre));
    if (!IsOpen())
        return;
    Model()->SetTitle(Model()->Column(QStringLiteral("ID_Parametra")), Str(StrKolMn));
    Model()->SetTitle(opisColumn_, Str(StrKolOpis));
    Model()->SetTitle(Model()->Column(QStringLiteral("Naziv")), Str(StrKolNazivValues));
    Model()->SetTitle(Model()->Column(QStringLiteral("Boja")), Str(StrKolNBoje));
}

void TValueFrame::ShowDevice(const QVariant& deviceId)
{
    if (!IsOpen())
        return;
    // Keys are compared as text plus nullness: 5 and "5" count as the same device, but a null key
    // and an empty string do not.
    const bool same = deviceId.toString() == device_.toString() && deviceId.isNull() == device_.isNull();
    device_ = deviceId;
    // Parameters are reloaded even for the same device, because its row may just have been written
    // with a different type.
    LoadParameters();
    // While the value grid is editing, its filter and rows are left alone so unsaved edits
    // survive; only a repaint picks up the new parameter texts.
    if (same && IsEditing()) {  // the device was written again: its values stay as they are
        Grid()->viewport()->update();
        return;
    }
    Model()->setFilter(KeyFilter(Model()->Qualified(QStringLiteral("ID_Uredjaja")), device_));
    Reload(same);
}

void TValueFrame::LoadParameters()
{
    // Cleared first, so a null device, an unknown device or a failed read all leave no parameters,
    // and CheckRow then refuses every parameter.
    parameters_.clear();
    if (device_.isNull())
        return;
    try {
        // Moving the data module's device cursor reopens Query1 for that device.
        TTable& devices = dm_.ADOTableMreza_Test;
        if (devices.IsOpen())
            devices.Refresh();  // the grid may have changed the device since
        else
            devices.Open();
        const QString id = QStringLiteral("ID_Uredjaja");
        if (!devices.Locate(id, device_))
            return;
        TStoredQuery& query = dm_.ADOStoredProc2;
        // The parameters are read only if the stored query was really reopened for this device;
        // otherwise the list stays empty.
        if (!query.IsOpen() || query.Param(QStringLiteral("p_id_uredjaja")).toString() != device_.toString())
            return;
        for (query.First(); !query.Eof(); query.Next())
            parameters_.push_back({query.Field(QStringLiteral("ID_Parametra")),
                                   query.AsString(QStringLiteral("Mnemonik")), query.AsString(QStringLiteral("Opis"))});
    } catch (const DbError& e) {
        parameters_.clear();
        ShowDbError(e);
    }
}

const TValueFrame::Parameter* TValueFrame::FindParameter(const QVariant& id) const
{
    if (id.isNull())
        return nullptr;
    for (const Parameter& p : parameters_) {
        if (p.Id.toString() == id.toString())
            return &p;
    }
    return nullptr;
}

void TValueFrame::PrimeRow(int row)
{
    // A new value row gets the shown device's key, tying it to the device selected above.
    Model()->setData(Model()->index(row, Model()->Column(QStringLiteral("ID_Uredjaja"))), device_);
}

QString TValueFrame::CheckRow(int row) const
{
    const TEditModel* m = Model();
    if (!FindParameter(m->Value(row, QStringLiteral("ID_Parametra"))))
        return Text(kValueParameter);
    QString problem = CheckName(m->Value(row, QStringLiteral("Naziv")), kValueName);
    if (!problem.isEmpty())
        return problem;
    const QVariant colour = m->Value(row, QStringLiteral("Boja"));
    // The colour must be set and must exist in the colour table as a ColorID.
    if (colour.isNull() ||
        dm_.ADOColorTable.LookupValue(QStringLiteral("ColorID"), colour, QStringLiteral("ColorID")).isNull())
        return Text(kValueColour);
    return {};
}

// ---------------------------------------------------------------------------------------------
// TConfigTab

TConfigTab::TConfigTab(TDModule& dm, QWidget* parent)
    : QWidget(parent),
      Groups(new TGroupFrame(dm, this)),
      Devices(new TDeviceFrame(dm, this)),
      Values(new TValueFrame(dm, this)),
      dm_(dm)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch 2:3:3, with the device and value grids taking the larger share.
    layout->addWidget(Groups, 2);
    layout->addWidget(Devices, 3);
    layout->addWidget(Values, 3);
    Devices->SetDetail(Values);
    // Every change of device row refilters the value grid to that device.
    connect(Devices, &TGridFrame::CurrentChanged, this, [this] { Values->ShowDevice(Devices->CurrentKey()); });
    connect(Groups, &TGridFrame::Written, this, &TConfigTab::GroupsWritten);
    ApplyTexts();
}

bool TConfigTab::Open()
{
    Groups->Open();
    Devices->Open();
    Values->Open();
    // Groups open first, then devices, then values, and finally the value grid is pointed at the
    // current device. A model error in any frame makes Open return false, and only after all three
    // have been tried.
    Values->ShowDevice(Devices->CurrentKey());
    for (TGridFrame* frame :
         {static_cast<TGridFrame*>(Groups), static_cast<TGridFrame*>(Devices), static_cast<TGridFrame*>(Values)}) {
        if (frame->Model()->lastError().isValid())
            return false;
    }
    return true;
}

void TConfigTab::ApplyTexts()
{
    Groups->ApplyTexts();
    Devices->ApplyTexts();
    Values->ApplyTexts();
}

void TConfigTab::SetEditable(bool editable)
{
    Groups->SetEditable(editable);
    Devices->SetEditable(editable);
    Values->SetEditable(editable);
}

// Posts parents before children and stops at the first failure, so devices and values are not
// written when groups fail.
bool TConfigTab::PostAll() { return Groups->Post() && Devices->Post() && Values->Post(); }

void TConfigTab::GroupsWritten()
{
    // The device grid names groups through the data module's snapshot of Grupe.
    try {
        if (dm_.ADOTableGrupe.IsOpen())
            dm_.ADOTableGrupe.Refresh();
        else
            dm_.ADOTableGrupe.Open();
    } catch (const DbError& e) {
        ShowDbError(e);
    }
    // Repaints the device grid so renamed groups show at once.
    Devices->Grid()->viewport()->update();
}

}  // namespace tarvo
