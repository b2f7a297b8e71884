/*
 * Supports a database table editor built from a record navigator and a grid. TEditModel extends a
 * SQL table model with lookup columns that show a text for a stored key, derived columns appended
 * after the table's own, column titles, a sort order and a read-only switch. TGridDelegate gives
 * lookup cells a combo box, digit columns a spin box from blank to 9, and text columns a length
 * cap. TGridFrame ties navigator buttons and grid cursor moves to posting. Leaving an edited row
 * first posts its detail, then checks and writes the row; a refusal puts the cursor back. The
 * frame's own cursor moves run inside Placing, so they trigger no checks.
 */
#include "dialogs/ConfigGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "db/GridQueries.h"
#include "device/Operator.h"

namespace tarvo {

namespace {

const char* const kConfirmDelete = "Obrisati zapis?";

// Keys from the database and from choice lists differ in kind (int, long long, double);
// they are compared by their text.
bool SameKey(const QVariant& a, const QVariant& b)
{
    // Two nulls never match, so a null key finds no row. An int 5 and a long long 5 both give "5"
    // and match.
    return !a.isNull() && !b.isNull() && a.toString() == b.toString();
}

// While the frame itself changes rows or moves the cursor, the moves that causes are not the
// operator's: they run no checks.
class Placing {
public:
    // Saves the old value before setting the flag, so a nested Placing restores the outer scope's
    // value rather than clearing it.
    explicit Placing(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Placing() { flag_ = old_; }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace

TLookup DataSetLookup(TDataSet& set, const QString& key, const QString& text)
{
    TLookup lookup;
    // The set is captured by reference and must outlive the lookup.
    lookup.Text = [&set, key, text](const QVariant& k) { return set.LookupValue(key, k, text).toString(); };
    lookup.List = [&set, key, text] {
        TLookup::Choices choices;
        if (!set.IsOpen())
            return choices;
        // Listing the choices moves the set's cursor, so the current record is restored afterwards
        // when its number is still in range.
        const int keep = set.RecNo();
        for (set.First(); !set.Eof(); set.Next())
            choices.emplace_back(set.AsString(text), set.Field(key));
        if (keep >= 0 && keep < set.RecordCount())
            set.MoveTo(keep);
        return choices;
    };
    return lookup;
}

std::array<QString, TDBNavigator::ButtonCount> NavigatorHints(StrEntry first)
{
    std::array<QString, TDBNavigator::ButtonCount> hints;
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
        hints[size_t(i)] = Str(static_cast<StrEntry>(first + i));
    return hints;
}

int TitleWidth(const QWidget& header, const QString& title)
{
    QFont font = header.font();
    font.setBold(true);  // the title of the current column is shown in bold
    // Room for the header margin on both sides, plus 8 pixels.
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 8;
    return QFontMetrics(font).horizontalAdvance(title) + margins;
}

// ---------------------------------------------------------------------------------------------
// TEditModel

TEditModel::TEditModel(const QSqlDatabase& db, const QString& table, QObject* parent) : QSqlTableModel(parent, db)
{
    setTable(table);
    // Rows are written one at a time, and only through Write: submit() and revert() of the
    // views do nothing.
    setEditStrategy(OnRowChange);
}

QString TEditModel::Qualified(const QString& field) const
{
    const QSqlDriver* driver = database().driver();
    // The result is the escaped table name, a dot and the escaped field name, so the field stays
    // unambiguous in the sort clause.
    return driver->escapeIdentifier(tableName(), QSqlDriver::TableName) + QLatin1Char('.') +
           driver->escapeIdentifier(field, QSqlDriver::FieldName);
}

QString TEditModel::orderByClause() const
{
    // With no fields set, the table model's own sort order is used.
    if (orderBy_.isEmpty())
        return QSqlTableModel::orderByClause();
    QStringList fields;
    for (const QString& f : orderBy_)
        fields << Qualified(f);
    return OrderByClause(fields);
}

void TEditModel::SetLookup(int column, TLookup lookup) { lookups_[column] = std::move(lookup); }

int TEditModel::AddLookupColumn(int keyColumn, TLookup lookup)
{
    derived_.emplace_back(keyColumn, std::move(lookup));
    // Derived columns follow the table columns: with 5 table columns, the first derived column is
    // 5 and the second is 6.
    return TableColumns() + int(derived_.size()) - 1;
}

const TLookup* TEditModel::LookupOf(int column) const
{
    // Columns past the table are derived. An index beyond the derived list, or a table column
    // without a lookup, has no lookup.
    if (column >= TableColumns()) {
        const size_t i = size_t(column - TableColumns());
        return i < derived_.size() ? &derived_[i].second : nullptr;
    }
    const auto it = lookups_.find(column);
    return it == lookups_.end() ? nullptr : &it->second;
}

int TEditModel::KeyColumnOf(int column) const
{
    // A derived column reads the key of its key column, while a table column is its own key. The
    // column must be below columnCount.
    return column >= TableColumns() ? derived_[size_t(column - TableColumns())].first : column;
}

void TEditModel::SetTitle(int column, const QString& title)
{
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TEditModel::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Every cell is reported changed, so views query flags and data again after the read-only
    // switch.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TEditModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int table = TableColumns();
    // A table that is not set up has no columns, and then no derived ones are shown either.
    return table == 0 ? 0 : table + int(derived_.size());
}

QVariant TEditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const TLookup* lookup = LookupOf(column);
    // Columns without a lookup, and roles other than display and edit, go to the table model. A
    // derived column has nothing there and gives an empty value.
    if (!lookup || (role != Qt::DisplayRole && role != Qt::EditRole))
        return column < TableColumns() ? QSqlTableModel::data(index, role) : QVariant();
    // Both kinds of lookup column read the key from the key column, including an edited, unwritten
    // value.
    const QVariant key = QSqlTableModel::data(this->index(index.row(), KeyColumnOf(column)), Qt::EditRole);
    // The edit role returns the key itself, so the combo box can match it; the display role shows
    // the looked-up text, or nothing for a null key.
    if (role == Qt::EditRole)
        return key;
    return key.isNull() ? QVariant() : QVariant(lookup->Text(key));
}

bool TEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return QSqlTableModel::setData(index, value, role);
    // In read-only mode the editable flag is removed, so every column's edit is refused here.
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    // Writing a derived column writes its key column instead.
    if (!QSqlTableModel::setData(this->index(row, KeyColumnOf(index.column())), value, role))
        return false;
    if (!derived_.empty())  // derived texts follow their key
        emit dataChanged(this->index(row, TableColumns()), this->index(row, columnCount() - 1));
    return true;
}

Qt::ItemFlags TEditModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Derived columns have no flags in the table model; they are editable because writing one
    // changes its key column.
    Qt::ItemFlags f = index.column() < TableColumns() ? QSqlTableModel::flags(index)
                                                      : Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    if (readOnly_)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant TEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // A title set through SetTitle takes precedence. A derived column without one has no
        // title.
        const auto it = titles_.find(section);
        if (it != titles_.end())
            return it->second;
        if (section >= TableColumns())
            return {};
    }
    return QSqlTableModel::headerData(section, orientation, role);
}

int TEditModel::EditedRow() const
{
    // Returns the first row that is newly inserted or has a changed table cell, or -1 when nothing
    // is pending.
    for (int row = 0; row < rowCount(); ++row) {
        if (IsInserted(row))
            return row;
        for (int c = 0; c < TableColumns(); ++c) {
            if (isDirty(index(row, c)))
                return row;
        }
    }
    return -1;
}

bool TEditModel::IsInserted(int row) const
{
    // The table model marks a row added but not yet written with "*".
    return QSqlTableModel::headerData(row, Qt::Vertical, Qt::DisplayRole).toString() == QLatin1String("*");
}

QVariant TEditModel::Value(int row, const QString& field) const
{
    return data(index(row, Column(field)), Qt::EditRole);
}

int TEditModel::SetFields(int row) const
{
    // In the row's record only fields given a value are marked generated. Insert saves this count
    // right after PrimeRow so Post can tell when a new row was left untouched.
    const QSqlRecord values = record(row);
    int set = 0;
    for (int c = 0; c < values.count(); ++c)
        set += values.isGenerated(c) ? 1 : 0;
    return set;
}

// Only the first field of the primary key serves as the record key.
QString TEditModel::KeyField() const { return primaryKey().fieldName(0); }

QVariant TEditModel::Key(int row) const
{
    // A row out of range, or one inserted but not yet written, has no key.
    return row < 0 || row >= rowCount() || IsInserted(row) ? QVariant() : Value(row, KeyField());
}

// ---------------------------------------------------------------------------------------------
// TGridDelegate

bool TGridDelegate::IsDigit(int column) const
{
    return std::find(digits_.begin(), digits_.end(), column) != digits_.end();
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    const auto* model = qobject_cast<const TEditModel*>(index.model());
    // Lookup cells edit in a combo box of the lookup's current choices, showing the text and
    // storing the key.
    if (const TLookup* lookup = model ? model->LookupOf(index.column()) : nullptr) {
        auto* combo = new QComboBox(parent);
        for (const auto& [text, key] : lookup->List())
            combo->addItem(text, key);
        editor = combo;
    } else if (IsDigit(index.column())) {
        auto* spin = new QSpinBox(parent);
        // Range -1 to 9: a single digit, or none.
        spin->setRange(-1, 9);
        spin->setSpecialValueText(QStringLiteral(" "));  // -1: no address yet
        spin->setFrame(false);
        editor = spin;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto length = lengths_.find(index.column());
        // Only a line editor gets a length cap, and only for columns listed in lengths_.
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && length != lengths_.end())
            line->setMaxLength(length->second);
    }
    // Remembered so the grid can find its open editor; destroyEditor forgets it.
    editor_ = editor;
    return editor;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // When no item matches, the combo box keeps no selection rather than the first item.
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i) {
            if (SameKey(combo->itemData(i), value))
                combo->setCurrentIndex(i);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A null, a value that is not a number, or a number outside 0 to 9 shows as blank; for
        // example, 12 or "x" gives -1.
        spin->setValue(!value.isNull() && ok && number >= 0 && number <= 9 ? int(number) : -1);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Only a chosen, different key is written, so opening and leaving the combo box does not
        // change the row.
        if (combo->currentIndex() >= 0 && !SameKey(combo->currentData(), index.data(Qt::EditRole)))
            model->setData(index, combo->currentData());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Blank writes a null. Values are compared by text, so choosing 3 over a stored "3" writes
        // nothing.
        const QVariant value = spin->value() < 0 ? QVariant() : QVariant(spin->value());
        if (value.toString() != index.data(Qt::EditRole).toString())
            model->setData(index, value);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void TGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// ---------------------------------------------------------------------------------------------
// TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), delegate_(new TGridDelegate(this))
{
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows are one line of text plus 6 pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
}

QWidget* TDBGrid::ViewEditor() const
{
    QWidget* editor = delegate_->OpenEditor();
    // Only an editor in this grid's viewport counts as this grid's open editor.
    return editor && editor->parentWidget() == viewport() ? editor : nullptr;
}

bool TDBGrid::HasOpenEditor() const { return ViewEditor() != nullptr; }

void TDBGrid::CommitEdit()
{
    if (QWidget* editor = ViewEditor()) {
        commitData(editor);
        // commitData writes the editor's value through setModelData before the editor closes.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TDBGrid::DiscardEdit()
{
    // Closing without commitData drops whatever was typed.
    if (QWidget* editor = ViewEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    // TGridFrame listens for EditorChanged to refresh its navigator buttons.
    if (opened)
        emit EditorChanged();
    return opened;
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    emit EditorChanged();
}

void TDBGrid::SetColumns(const std::vector<std::pair<int, int>>& columns)
{
    QHeaderView* header = horizontalHeader();
    // Every column is hidden first, then the listed ones are shown in order. For {{3, 0}, {1,
    // 80}}, column 3 comes first at the default width and column 1 second at 80; either is widened
    // to fit its title.
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, true);
    int visual = 0;
    for (const auto& [column, width] : columns) {
        setColumnHidden(column, false);
        header->moveSection(header->visualIndex(column), visual++);
    }
    // Connected only on the first call, so later calls do not connect the signal twice.
    if (columns_.empty())
        connect(model(), &QAbstractItemModel::headerDataChanged, this, &TDBGrid::FitTitles);
    columns_ = columns;
    FitTitles();
}

void TDBGrid::FitTitles()
{
    QHeaderView* header = horizontalHeader();
    for (const auto& [column, width] : columns_) {
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        const int given = width > 0 ? width : header->defaultSectionSize();
        // A column is never narrower than its title in bold.
        setColumnWidth(column, std::max(given, TitleWidth(*header, title)));
    }
}

// ---------------------------------------------------------------------------------------------
// TGridFrame

TGridFrame::TGridFrame(QWidget* parent)
    : QGroupBox(parent), navigator_(new TDBNavigator(this)), grid_(new TDBGrid(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(navigator_);
    layout->addWidget(grid_, 1);
    // Stays disabled until SetEditable(true).
    navigator_->setEnabled(false);
    connect(navigator_, &TDBNavigator::Clicked, this, &TGridFrame::OnClicked);
    connect(grid_, &TDBGrid::EditorChanged, this, &TGridFrame::UpdateButtons);
}

void TGridFrame::Attach(TEditModel* model)
{
    model_ = model;
    // The frame takes ownership of the model.
    model_->setParent(this);
    model_->SetReadOnly(!editable_);
    grid_->setModel(model_);
    // Cursor moves in the grid pass through OnCurrentRowChanged, which posts the row being left.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TGridFrame::OnCurrentRowChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &TGridFrame::UpdateButtons);
    connect(model_, &QAbstractItemModel::dataChanged, this, &TGridFrame::UpdateButtons);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &TGridFrame::UpdateButtons);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &TGridFrame::UpdateButtons);
}

void TGridFrame::SetEditable(bool editable)
{
    editable_ = editable;
    if (model_)
        model_->SetReadOnly(!editable);
    navigator_->setEnabled(editable);
    UpdateButtons();
}

int TGridFrame::CurrentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QVariant TGridFrame::CurrentKey() const { return model_ ? model_->Key(CurrentRow()) : QVariant(); }

int TGridFrame::FirstEditColumn() const { return grid_->horizontalHeader()->logicalIndex(0); }

void TGridFrame::Place(int row)
{
    {
        // Moves made here are not the operator's, so OnCurrentRowChanged returns at once.
        Placing placing(placing_);
        if (row >= 0 && row < model_->rowCount()) {
            const QModelIndex current = grid_->currentIndex();
            // Keeps the current column when it is visible; otherwise uses the first column in
            // display order.
            const int column =
                current.isValid() && !grid_->isColumnHidden(current.column()) ? current.column() : FirstEditColumn();
            grid_->selectionModel()->setCurrentIndex(model_->index(row, column),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            // An out-of-range row, such as -1 on an empty table, leaves no current row.
            grid_->selectionModel()->clear();
        }
    }
    // Runs after the flag is restored.
    UpdateButtons();
}

void TGridFrame::SetCurrentRow(int row) { MoveTo(row); }

void TGridFrame::MoveTo(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount() || row == CurrentRow())
        return;
    // The open editor is committed first, so the row being left is already marked changed when the
    // checks run.
    grid_->CommitEdit();
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : FirstEditColumn();
    // The move itself runs the checks (OnCurrentRowChanged).
    grid_->selectionModel()->setCurrentIndex(model_->index(row, column),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Without a detail there is nothing to post.
bool TGridFrame::DetailPosted() { return !detail_ || detail_->Post(); }

void TGridFrame::OnCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Moves within the same row run no checks.
    if (placing_ || current.row() == previous.row())
        return;
    // Leaving a record writes what was changed in its detail and in it first; when that is
    // refused, the cursor goes back to it.
    const int edited = model_->EditedRow();
    // The detail is posted first. The edited row is then posted too, unless the move is onto that
    // same row.
    if (!DetailPosted() || (edited >= 0 && edited != current.row() && !Post())) {
        // Returns to the edited row, or to the previous row when only the detail refused.
        Place(edited >= 0 ? edited : previous.row());
        return;
    }
    UpdateButtons();
    emit CurrentChanged();
}

bool TGridFrame::Post()
{
    if (!model_)
        return true;
    grid_->CommitEdit();
    const int row = model_->EditedRow();
    if (row < 0)
        return true;
    // Example: PrimeRow set 2 fields and the operator typed nothing, so the count is still 2 and
    // the row is dropped rather than written.
    if (model_->IsInserted(row) && model_->SetFields(row) == primedFields_) {
        // A new row the operator left as it came: nothing to write.
        Cancel();
        return true;
    }
    // A non-empty text from CheckRow refuses the write; it is shown, and the cursor goes back to
    // the row.
    const QString problem = CheckRow(row);
    if (!problem.isEmpty()) {
        Op().Message(problem.toStdString(), {}, BoxIcon::Warning);
        Place(row);
        return false;
    }
    bool written = false;
    {
        // Writing can move the current index, and those moves must not post again.
        Placing placing(placing_);
        written = model_->Write();
    }
    if (!written) {
        ShowWriteError();
        Place(row);
        return false;
    }
    UpdateButtons();
    emit Written();
    emit CurrentChanged();
    return true;
}

void TGridFrame::ShowWriteError()
{
    const QSqlError error = model_->lastError();
    // The database's own message is shown when there is one; otherwise Qt's error text.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    Op().Message(text.toStdString(), {}, BoxIcon::Error);
}

bool TGridFrame::Insert()
{
    if (!model_ || !CanInsert())
        return false;
    // Pending changes are written before the new row is added; if that fails, no row is added.
    if (!DetailPosted() || !Post())
        return false;
    // As with a record navigator, the new row comes before the current one.
    const int row = std::max(CurrentRow(), 0);
    {
        Placing placing(placing_);
        // With no current row, or on an empty table, the new row goes in at row 0.
        if (!model_->insertRow(row)) {
            ShowWriteError();
            return false;
        }
        PrimeRow(row);
        // Post compares against this count to drop a new row the operator never touched.
        primedFields_ = model_->SetFields(row);
        grid_->selectionModel()->setCurrentIndex(model_->index(row, FirstEditColumn()),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    grid_->setFocus();
    UpdateButtons();
    emit CurrentChanged();
    return true;
}

bool TGridFrame::Delete()
{
    const int row = CurrentRow();
    if (!model_ || row < 0)
        return false;
    grid_->CommitEdit();
    if (model_->IsInserted(row)) {  // never written: just dropped
        Cancel();
        return true;
    }
    if (!DetailPosted())
        return false;
    // CheckDelete can refuse with a reason, which is shown before the operator is asked to
    // confirm.
    const QString refusal = CheckDelete(row);
    if (!refusal.isEmpty()) {
        Op().Message(refusal.toStdString(), {}, BoxIcon::Warning);
        return false;
    }
    if (Op().AskOkCancel(kConfirmDelete, {}, BoxIcon::Warning) != Answer::Ok)
        return false;
    // Held to the end of the method, so the removal, the write and the reload move the cursor
    // without checks.
    Placing placing(placing_);
    model_->revertAll();  // an unwritten change of the row goes with it
    // Keeps the key of the next row, or of the previous row when deleting the last one. When
    // deleting the only row, Key(-1) is null, nothing matches, and min(0, -1) leaves no current
    // row.
    const QVariant next = model_->Key(row + 1 < model_->rowCount() ? row + 1 : row - 1);
    if (!model_->removeRow(row) || !model_->Write()) {
        ShowWriteError();
        // Clears the removal mark so the row stays as it was.
        model_->revertAll();
        return false;
    }
    emit Written();
    // The table is read again; a failed read is reported, but the delete still counts as done.
    if (!model_->select())
        ShowWriteError();
    const int found = RowOfKey(next);
    Place(found >= 0 ? found : std::min(row, model_->rowCount() - 1));
    emit CurrentChanged();
    return true;
}

void TGridFrame::Edit()
{
    if (!model_ || CurrentRow() < 0)
        return;
    grid_->setFocus();
    grid_->edit(grid_->currentIndex());
}

void TGridFrame::Cancel()
{
    if (!model_)
        return;
    grid_->DiscardEdit();
    const int row = CurrentRow();
    // Checked before the revert, which removes an inserted row.
    const bool inserted = row >= 0 && model_->IsInserted(row);
    {
        Placing placing(placing_);
        model_->revertAll();
    }
    if (inserted)
        Place(std::min(row, model_->rowCount() - 1));
    UpdateButtons();
    emit CurrentChanged();
}

bool TGridFrame::Refresh()
{
    // Pending changes are written before reloading; if that fails, nothing is reloaded.
    if (!model_ || !DetailPosted() || !Post())
        return false;
    return Reload();
}

bool TGridFrame::Reload(bool keepRecord)
{
    if (!model_)
        return false;
    // Without keepRecord, the key is null and the cursor goes to row 0.
    const QVariant key = keepRecord ? CurrentKey() : QVariant();
    const int row = keepRecord ? CurrentRow() : 0;
    bool ok = false;
    {
        Placing placing(placing_);
        ok = model_->select();
    }
    if (!ok)
        ShowWriteError();
    const int found = RowOfKey(key);
    // Returns to the same record by key. If it is gone, goes to the same row number clamped to the
    // last row, or no row when the table is empty.
    Place(found >= 0 ? found : std::min(std::max(row, 0), model_->rowCount() - 1));
    emit CurrentChanged();
    return ok;
}

int TGridFrame::RowOfKey(const QVariant& key) const
{
    // A linear search that compares keys by their text.
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (SameKey(model_->Key(row), key))
            return row;
    }
    return -1;
}

void TGridFrame::UpdateButtons()
{
    const int rows = model_ ? model_->rowCount() : 0;
    const int row = model_ ? CurrentRow() : -1;
    const bool editing = IsEditing();
    // First and Prior need a row above the current one; Next and Last need one below it.
    navigator_->SetButtonEnabled(TDBNavigator::First, row > 0);
    navigator_->SetButtonEnabled(TDBNavigator::Prior, row > 0);
    navigator_->SetButtonEnabled(TDBNavigator::Next, row >= 0 && row < rows - 1);
    navigator_->SetButtonEnabled(TDBNavigator::Last, row >= 0 && row < rows - 1);
    navigator_->SetButtonEnabled(TDBNavigator::Insert, model_ && CanInsert());
    navigator_->SetButtonEnabled(TDBNavigator::Delete, row >= 0);
    // Edit is offered when IsEditing is false; Post and Cancel only while it is true.
    navigator_->SetButtonEnabled(TDBNavigator::Edit, row >= 0 && !editing);
    navigator_->SetButtonEnabled(TDBNavigator::Post, editing);
    navigator_->SetButtonEnabled(TDBNavigator::Cancel, editing);
    navigator_->SetButtonEnabled(TDBNavigator::Refresh, model_ != nullptr);
}

void TGridFrame::OnClicked(TDBNavigator::Button b)
{
    switch (b) {
        case TDBNavigator::First:
            First();
            break;
        case TDBNavigator::Prior:
            Prior();
            break;
        case TDBNavigator::Next:
            Next();
            break;
        case TDBNavigator::Last:
            Last();
            break;
        case TDBNavigator::Insert:
            Insert();
            break;
        case TDBNavigator::Delete:
            Delete();
            break;
        case TDBNavigator::Edit:
            Edit();
            break;
        case TDBNavigator::Post:
            Post();
            break;
        case TDBNavigator::Cancel:
            Cancel();
            break;
        case TDBNavigator::Refresh:
            Refresh();
            break;
        // Not a button, so it is ignored.
        case TDBNavigator::ButtonCount:
            break;
    }
}

}  // namespace tarvo
