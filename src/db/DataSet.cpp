/*
 * Keeps a fetched result as one flat, row-major vector of cells with a cursor over it. Open,
 * Refresh and Requery all go through Load, which rebuilds the column map, clears the lookup key
 * cache and places the cursor; Close frees the cells. A field read resolves a name to a column, or
 * to a lookup that asks another set's LookupValue. While an edit is open, reads of the current row
 * come from the edit buffer. Post hands changed rows to the virtual PostRow. Open, Close, Requery
 * and each change of current row end in NotifyRow.
 */
#include "db/DataSet.h"

#include <cmath>

#include "db/DayTime.h"
#include "db/DbError.h"

namespace tarvo {

namespace {

// Keys compare by number when both sides read as numbers (1 and 1.0 match), else by text.
QString KeyOf(const QVariant& value)
{
    // Null gives the empty key, which Locate and LookupValue treat as matching nothing.
    if (value.isNull())
        return {};
    bool ok = false;
    // Text that parses as a number also takes this branch, so the text "1" and the number 1 get
    // the same key.
    const double d = value.toDouble(&ok);
    if (ok) {
        // Whole numbers print without a fraction, so 1.0 gives "1"; 2.5 goes to the 17-digit form
        // and gives "2.5".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return QLatin1Char('\'') + value.toString();
}

}  // namespace

TDataSet::TDataSet(TConnection& connection, const QString& objectName, QObject* parent)
    : QObject(parent), connection_(connection)
{
    setObjectName(objectName);
}

TDataSet::~TDataSet() = default;

void TDataSet::Fail(const QString& problem) const { throw DbError(What() + QStringLiteral(": ") + problem); }

void TDataSet::CheckOpen() const
{
    if (!open_)
        Fail(QStringLiteral("the data set is closed"));
}

// Clearing keyIndex_ drops key indexes built on the old rows, and setting editing_ false discards
// any edit that was not posted beforehand.
void TDataSet::Load(Result result, int row)
{
    columns_ = std::move(result.Columns);
    columnIndex_.clear();
    for (int i = 0; i < columns_.size(); ++i)
        columnIndex_.insert(columns_[i].toLower(), i);
    cells_ = std::move(result.Cells);
    keyIndex_.clear();
    editing_ = false;
    open_ = true;
    const int count = RecordCount();
    // The wanted row is clamped into range: keeping row 7 after a refetch of 5 rows lands on row
    // 4, and an empty result gives -1.
    current_ = count == 0 ? -1 : qBound(0, row, count - 1);
    eof_ = bof_ = count == 0;
}

void TDataSet::Open()
{
    if (open_)
        return;
    Load(Fetch(), 0);
    NotifyRow();
}

void TDataSet::Close()
{
    if (!open_)
        return;
    open_ = false;
    editing_ = false;
    columns_.clear();
    columnIndex_.clear();
    std::vector<QVariant>().swap(cells_);  // a closed set keeps no memory for its rows
    keyIndex_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    NotifyRow();
}

void TDataSet::OpenFresh()
{
    if (open_)
        Refresh();
    else
        Open();
}

void TDataSet::Refresh()
{
    CheckOpen();
    // The edit must be posted first because Load resets editing_ and would drop it.
    PostIfEditing();
    Requery(true);
}

void TDataSet::Requery(bool keepRow)
{
    Load(Fetch(), keepRow ? current_ : 0);
    NotifyRow();
}

// With no columns there are no rows, which also avoids a division by zero; 12 cells over 3 columns
// give 4 rows.
int TDataSet::RecordCount() const { return columns_.isEmpty() ? 0 : int(cells_.size() / size_t(columns_.size())); }

bool TDataSet::Eof() const { return !open_ || eof_; }
bool TDataSet::Bof() const { return !open_ || bof_; }

void TDataSet::SetCurrent(int row)
{
    // An unchanged row neither posts an edit nor notifies listeners, so First while on row 0 fires
    // nothing.
    if (row == current_)
        return;
    PostIfEditing();
    current_ = row;
    NotifyRow();
}

void TDataSet::First()
{
    CheckOpen();
    const bool empty = IsEmpty();
    SetCurrent(empty ? -1 : 0);
    eof_ = empty;
    // After First, Bof is true even on a non-empty set, while Eof is true only when the set is
    // empty.
    bof_ = true;
}

void TDataSet::Last()
{
    CheckOpen();
    const bool empty = IsEmpty();
    SetCurrent(RecordCount() - 1);
    eof_ = empty;
    bof_ = empty;
}

void TDataSet::Next()
{
    CheckOpen();
    if (current_ + 1 < RecordCount()) {
        SetCurrent(current_ + 1);
        bof_ = false;
    } else {
        // At the last row the cursor stays where it is, but an open edit is still posted, just as
        // a move would post it.
        PostIfEditing();
        eof_ = true;
    }
}

void TDataSet::Prior()
{
    CheckOpen();
    if (current_ > 0) {
        SetCurrent(current_ - 1);
        eof_ = false;
    } else {
        PostIfEditing();
        bof_ = true;
    }
}

void TDataSet::MoveTo(int row)
{
    CheckOpen();
    if (row < 0 || row >= RecordCount())
        Fail(QStringLiteral("there is no row %1").arg(row));
    SetCurrent(row);
    eof_ = bof_ = false;
}

bool TDataSet::Locate(const QString& field, const QVariant& value)
{
    CheckOpen();
    if (!HasField(field))
        Fail(QStringLiteral("there is no field %1").arg(field));
    const QString key = KeyOf(value);
    // A null value matches nothing and leaves the cursor where it was.
    if (key.isEmpty())
        return false;
    // This is a linear scan through FieldAt, so lookup fields and the unposted edit of the current
    // row are compared as well, using the same key form as LookupValue.
    for (int row = 0; row < RecordCount(); ++row) {
        if (KeyOf(FieldAt(row, field)) == key) {
            MoveTo(row);
            return true;
        }
    }
    return false;
}

int TDataSet::ColumnIndex(const QString& name) const
{
    // Callers mostly spell a name as the result does; finding it without folding its case
    // spares a copy of the name on every read of a field.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i] == name)
            return i;
    // Other spellings fall back to the lower-case map built in Load.
    return columnIndex_.value(name.toLower(), -1);
}

const QVariant& TDataSet::Cell(int row, int column) const
{
    // Cells are row-major: with 3 columns, row 2 column 1 is cell 7. There is no bounds check, so
    // callers must keep row and column in range.
    return cells_[size_t(row) * size_t(columns_.size()) + size_t(column)];
}

QStringList TDataSet::FieldNames() const { return columns_ + lookupNames_; }

bool TDataSet::HasField(const QString& name) const
{
    return ColumnIndex(name) >= 0 || lookups_.contains(name.toLower());
}

QVariant TDataSet::Field(const QString& name) const
{
    CheckOpen();
    return FieldAt(current_, name);
}

int TDataSet::ColumnOf(const QString& name) const
{
    CheckOpen();
    const int column = ColumnIndex(name);
    if (column < 0)
        Fail(QStringLiteral("there is no field %1").arg(name));
    return column;
}

QVariant TDataSet::ColumnValue(int column) const
{
    CheckOpen();
    if (current_ < 0)
        return {};
    return editing_ ? edit_[size_t(column)] : Cell(current_, column);
}

QVariant TDataSet::FieldAt(int row, const QString& name) const
{
    const int column = ColumnIndex(name);
    if (column >= 0) {
        if (row < 0)
            return {};
        // A column name takes precedence over a lookup field of the same name.
        return editing_ && row == current_ ? edit_[size_t(column)] : Cell(row, column);
    }
    auto it = lookups_.constFind(name.toLower());
    if (it == lookups_.constEnd())
        Fail(QStringLiteral("there is no field %1").arg(name));
    const Lookup& lookup = *it;
    // The key is read through FieldAt, so a chain of lookup fields resolves recursively; row -1
    // yields a null key and therefore a null result.
    const QVariant value =
        lookup.Source->LookupValue(lookup.SourceKey, FieldAt(row, lookup.KeyField), lookup.ResultField);
    if (lookup.As == LookupAs::Integer && !value.isNull())
        return QVariant(int(std::lround(value.toDouble())));
    return value;
}

QVariant TDataSet::LookupValue(const QString& keyField, const QVariant& key, const QString& resultField) const
{
    if (!open_)
        return {};
    const QString wanted = KeyOf(key);
    if (wanted.isEmpty())
        return {};
    const int keyColumn = ColumnIndex(keyField);
    const int resultColumn = ColumnIndex(resultField);
    if (keyColumn < 0 || resultColumn < 0)
        Fail(QStringLiteral("there is no field %1").arg(keyColumn < 0 ? keyField : resultField));
    // The index for each key field is built on first use and kept until Load or Post clears it;
    // keyIndex_ is mutable because this method is const.
    auto index = keyIndex_.find(keyField.toLower());
    if (index == keyIndex_.end()) {
        index = keyIndex_.insert(keyField.toLower(), {});
        for (int row = RecordCount() - 1; row >= 0; --row)  // backwards: the first row wins
            index->insert(KeyOf(Cell(row, keyColumn)), row);
    }
    auto hit = index->constFind(wanted);
    return hit == index->constEnd() ? QVariant() : Cell(*hit, resultColumn);
}

int TDataSet::AsInt(const QString& name) const
{
    const QVariant v = Field(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        Fail(QStringLiteral("'%1' of field %2 is not a number").arg(v.toString(), name));
    // Non-numeric text throws instead of reading as 0, and lround turns 2.5 into 3.
    return int(std::lround(d));
}

double TDataSet::AsFloat(const QString& name) const
{
    const QVariant v = Field(name);
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        Fail(QStringLiteral("'%1' of field %2 is not a number").arg(v.toString(), name));
    return d;
}

QString TDataSet::AsString(const QString& name) const
{
    const QVariant v = Field(name);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

bool TDataSet::AsBool(const QString& name) const
{
    const QVariant v = Field(name);
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0.0;
    // Non-numeric text counts as true only when it is "true" in any case, so "yes" reads as false.
    return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QDateTime TDataSet::AsDateTime(const QString& name) const { return DateTimeFromDays(AsFloat(name)); }

void TDataSet::Edit()
{
    CheckOpen();
    if (editing_)
        return;
    if (current_ < 0)
        Fail(QStringLiteral("there is no row to edit"));
    const size_t n = size_t(columns_.size());
    // Copies the current row's cells into edit_; reads of that row use edit_ until Post or Cancel.
    edit_.assign(cells_.begin() + long(size_t(current_) * n), cells_.begin() + long(size_t(current_ + 1) * n));
    editing_ = true;
}

void TDataSet::SetField(const QString& name, const QVariant& value)
{
    if (!editing_)
        Fail(QStringLiteral("the data set is not being edited"));
    const int column = ColumnIndex(name);
    if (column < 0)
        Fail(HasField(name) ? QStringLiteral("field %1 cannot be changed").arg(name)
                            : QStringLiteral("there is no field %1").arg(name));
    edit_[size_t(column)] = value;
}

void TDataSet::Post()
{
    if (!editing_)
        return;
    const size_t n = size_t(columns_.size());
    const auto first = cells_.begin() + long(size_t(current_) * n);
    std::vector<QVariant> before(first, first + long(n));
    // Only a row that actually changed reaches PostRow. If PostRow throws, the cells stay as they
    // were and the edit stays open.
    if (before != edit_)
        PostRow(columns_, before, edit_);
    std::copy(edit_.begin(), edit_.end(), first);
    editing_ = false;
    // Changed cells can change key values, so every key index must be rebuilt on its next use.
    keyIndex_.clear();
}

// The cells were never touched, so dropping the flag is enough to discard edit_.
void TDataSet::Cancel() { editing_ = false; }

void TDataSet::PostIfEditing()
{
    if (editing_)
        Post();
}

void TDataSet::PostRow(const QStringList&, const std::vector<QVariant>&, const std::vector<QVariant>&)
{
    // With this base version every set is read-only; a subclass has to override PostRow to store
    // rows.
    Fail(QStringLiteral("the rows cannot be changed"));
}

void TDataSet::AddLookup(const QString& name, const QString& keyField, TDataSet& source, const QString& sourceKey,
                         const QString& resultField, LookupAs as)
{
    lookupNames_ << name;
    lookups_.insert(name.toLower(), Lookup{keyField, &source, sourceKey, resultField, as});
}

int TDataSet::AddRowListener(std::function<void()> listener)
{
    listeners_.emplace(nextListener_, std::move(listener));
    // Ids start at 0 and are never reused, and the map calls listeners in the order they were
    // added.
    return nextListener_++;
}

void TDataSet::RemoveRowListener(int id) { listeners_.erase(id); }

void TDataSet::NotifyRow()
{
    for (auto& [id, listener] : listeners_)
        listener();
}

}  // namespace tarvo
