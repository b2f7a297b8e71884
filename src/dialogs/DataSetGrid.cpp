/*
 * A read-only grid that copies a data-module set's rows into its own table model and keeps the
 * set's cursor on the row the operator selects. SetColumns fixes the fields and clears the rows,
 * so Load must follow it; titles start as the field names until SetTitle replaces them. Load walks
 * the set from first to last, taking one value per column, then puts the set and the selection
 * back on the record that was current. Each cell is shown through its column's Show format, or as
 * plain text.
 */
#include "dialogs/DataSetGrid.h"

#include <QHeaderView>
#include <algorithm>

#include "db/DataSet.h"
#include "dialogs/ConfigGrid.h"

namespace tarvo {

class TDataSetGrid::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    std::vector<Column> columns;
    std::vector<QString> titles;
    // One list per record, each with one value per column in column order, so data() can index a
    // row by column number.
    std::vector<QVariantList> rows;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const QVariant& value = rows[size_t(index.row())][index.column()];
        const Format& show = columns[size_t(index.column())].Show;
        return show ? show(value) : value.toString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Sections without a title fall back to the base class's default numbering.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(titles.size()))
            return titles[size_t(section)];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    void SetColumns(std::vector<Column> newColumns)
    {
        beginResetModel();
        columns = std::move(newColumns);
        titles.clear();
        for (const Column& c : columns)
            titles.push_back(c.Field);
        // Rows built for the old columns would not match the new column count, so they are
        // dropped.
        rows.clear();
        endResetModel();
    }
    void Reset(std::vector<QVariantList> newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }
    void Title(int column, const QString& title)
    {
        // The column must exist: there is no range check.
        titles[size_t(column)] = title;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
};

TDataSetGrid::TDataSetGrid(QWidget* parent) : QTableView(parent), model_(new Model(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
}

void TDataSetGrid::SetColumns(std::vector<Column> columns)
{
    model_->SetColumns(std::move(columns));
    for (size_t c = 0; c < model_->columns.size(); ++c)
        setColumnWidth(int(c), model_->columns[c].Width);
}

void TDataSetGrid::SetTitle(int column, const QString& title)
{
    model_->Title(column, title);
    // A column is made wider where its title needs it.
    setColumnWidth(column, std::max(model_->columns[size_t(column)].Width, TitleWidth(*horizontalHeader(), title)));
}

void TDataSetGrid::Load(TDataSet& set)
{
    set_ = nullptr;  // the copy below moves the cursor: the grid does not follow that
    // Before the loop moves the cursor: with four records and the cursor on record 2, the loop
    // ends past the last one, and MoveTo(2) brings it back.
    const int current = set.RecNo();
    std::vector<QVariantList> rows;
    for (set.First(); !set.Eof(); set.Next()) {
        QVariantList row;
        for (const Column& c : model_->columns)
            row << set.Field(c.Field);
        rows.push_back(row);
    }
    model_->Reset(std::move(rows));
    if (current >= 0 && current < set.RecordCount()) {
        set.MoveTo(current);
        // The set is already moved; set_ is still null, so OnCurrentChanged does not move it a
        // second time.
        selectionModel()->setCurrentIndex(model_->index(current, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(model_->index(current, 0));
    }
    set_ = &set;
}

void TDataSetGrid::OnCurrentChanged(const QModelIndex& current)
{
    // The row check keeps a selection made before the set shrank from moving it past its last
    // record.
    if (set_ && current.isValid() && current.row() < set_->RecordCount())
        set_->MoveTo(current.row());
}

}  // namespace tarvo
