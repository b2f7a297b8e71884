/*
 * Loads one table, or its detail slice, into the rows a data set holds, and writes edited rows
 * back by primary key. Fetch reads all columns ordered by the chosen columns and then the key; a
 * detail table adds a filter on the master's current field value. SetMaster registers a listener
 * on the master that refetches this table whenever the master's row changes, and the destructor
 * removes it. PostRow builds an UPDATE of the changed columns, keyed by the key's values before
 * editing.
 */
#include "db/Table.h"

#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/Connection.h"
#include "db/DbError.h"

namespace tarvo {

TTable::TTable(TConnection& connection, const QString& objectName, const QString& tableName, QObject* parent)
    : TDataSet(connection, objectName, parent), table_(tableName)
{
}

TTable::~TTable()
{
    // The listener captures this, so it must leave the master before this object is gone.
    if (master_)
        master_->RemoveRowListener(listener_);
}

void TTable::SetMaster(TDataSet& master, const QString& masterField, const QString& detailField)
{
    // Leaving the previous master first keeps only one listener registered.
    if (master_)
        master_->RemoveRowListener(listener_);
    master_ = &master;
    masterField_ = masterField;
    detailField_ = detailField;
    // A closed table ignores the master's moves and reads its slice when it is opened.
    listener_ = master.AddRowListener([this] {
        if (IsOpen())
            Requery(false);
    });
}

QString TTable::Quoted(const QString& identifier) const
{
    // Quoting by the driver's own rules, so names that are keywords or hold spaces still work.
    return Connection().Database().driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

QStringList TTable::KeyColumns() const
{
    // The driver's primary index of the table; Merenja gives ["ID"], ArhivaMerenja its three
    // columns, a table without a key an empty list.
    const QSqlIndex key = Connection().Database().primaryIndex(table_);
    QStringList columns;
    for (int i = 0; i < key.count(); ++i)
        columns << key.fieldName(i);
    return columns;
}

TDataSet::Result TTable::Fetch()
{
    QSqlDatabase db = Connection().Database();
    if (!db.isOpen())
        Fail(QStringLiteral("the database is not open"));
    Result result;
    const QSqlRecord record = db.record(table_);
    if (record.isEmpty())
        Fail(QStringLiteral("the table is missing"));
    for (int i = 0; i < record.count(); ++i)
        result.Columns << record.fieldName(i);

    QVariant masterValue;
    if (master_) {
        // The columns are already filled, so a detail without a master row still has its headers,
        // just no rows.
        if (!master_->IsOpen() || master_->RecNo() < 0)
            return result;  // a detail without a master row has no rows
        masterValue = master_->Field(masterField_);
        if (masterValue.isNull())
            return result;
    }

    QString sql = QStringLiteral("SELECT * FROM ") + db.driver()->escapeIdentifier(table_, QSqlDriver::TableName);
    if (master_)
        sql += QStringLiteral(" WHERE ") + Quoted(detailField_) + QStringLiteral(" = ?");
    QStringList order;
    // The chosen columns come first and the key after; removeDuplicates keeps the first of each
    // name, so ordering Grupe by Naziv and ID_Grupe stays exactly those two.
    for (const QString& c : orderBy_ + KeyColumns())
        order << Quoted(c);
    order.removeDuplicates();
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Fail(q.lastError().databaseText());
    // The master value is bound, not written into the text.
    if (master_)
        q.addBindValue(masterValue);
    if (!q.exec())
        Fail(q.lastError().databaseText());
    // SELECT * returns the columns in the order the record lists them, so the header and each
    // row's cells line up.
    const int n = int(result.Columns.size());
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            result.Cells.push_back(q.value(i));
    }
    return result;
}

void TTable::PostRow(const QStringList& columns, const std::vector<QVariant>& before,
                     const std::vector<QVariant>& after)
{
    const QStringList keys = KeyColumns();
    if (keys.isEmpty())
        Fail(QStringLiteral("the table has no primary key; rows cannot be changed"));
    QStringList sets, where;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i) {
        // Only columns whose values changed go into SET.
        if (before[size_t(i)] != after[size_t(i)]) {
            sets << Quoted(columns[i]) + QStringLiteral(" = ?");
            values << after[size_t(i)];
        }
    }
    for (const QString& key : keys) {
        const int i = int(columns.indexOf(key));
        where << Quoted(key) + QStringLiteral(" = ?");
        // The key is matched with its values before editing, so a row whose key was edited is
        // still found.
        values << before[size_t(i)];
    }
    QSqlQuery q(Connection().Database());
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(Connection().Database().driver()->escapeIdentifier(table_, QSqlDriver::TableName),
                            sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")))))
        Fail(q.lastError().databaseText());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        Fail(q.lastError().databaseText());
    // No row updated means the key no longer matches any row.
    if (q.numRowsAffected() == 0)
        Fail(QStringLiteral("the row was deleted by another user"));
}

}  // namespace tarvo
