// A read-only grid over the rows of a data set (a table or a stored query of the data module).
// The grid shows a copy of the rows taken by Load; its selected row and the data set's cursor
// follow each other, so the code behind the grid reads the chosen row from the data set.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <vector>

namespace tarvo {

class TDataSet;

class TDataSetGrid : public QTableView {
    Q_OBJECT
public:
    // How a cell shows a field's value (the plain text of the value when not given).
    using Format = std::function<QString(const QVariant&)>;
    struct Column {
        QString Field;
        int Width;
        Format Show;
    };

    explicit TDataSetGrid(QWidget* parent = nullptr);

    void SetColumns(std::vector<Column> columns);
    void SetTitle(int column, const QString& title);
    // Copies the data set's rows and selects its current row. The data set must be open.
    void Load(TDataSet& set);

private:
    class Model;
    void OnCurrentChanged(const QModelIndex& current);

    Model* model_;
    TDataSet* set_ = nullptr;
};

}  // namespace tarvo
