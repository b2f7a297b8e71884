/*
 * Runs single-row queries against an open database to check things before grid edits: whether a
 * key exists, address clashes between devices and groups, and counts of dependent rows. It also
 * builds filter and ORDER BY text. Every query goes through Ask, which returns the first result
 * row's values, or the driver's error text, in a Lookup.
 */
#include "db/GridQueries.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo {

namespace {

Lookup Ask(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    Lookup result;
    // A failed prepare or exec sets Error and leaves Row empty, while a query with no matching row
    // leaves both empty, so callers check Error before taking an empty Row as absence.
    if (!q.prepare(sql)) {
        result.Error = q.lastError().databaseText();
        return result;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        result.Error = q.lastError().databaseText();
        return result;
    }
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            result.Row << q.value(i);
    }
    return result;
}

}  // namespace

bool KeyExists(const QSqlDatabase& db, const QString& table, const QString& key, const QVariant& value, QString* error)
{
    // A null value returns false without running a query and leaves *error unchanged.
    if (value.isNull())
        return false;
    // Table and key names are written into the SQL text inside double quotes; only the value is
    // bound.
    const Lookup found = Ask(db, QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ?").arg(table, key), {value});
    *error = found.Error;
    return !found.Row.isEmpty();
}

Lookup GroupAddressClash(const QSqlDatabase& db, const QVariant& groupId, const QVariant& address)
{
    // Finds a device in group groupId whose address is already used by a device in another group
    // at the given group address, which is the clash that would occur if the group took that
    // address; returns both names and the address.
    return Ask(db,
               QStringLiteral("SELECT a.\"Naziv\", b.\"Naziv\", a.\"Adresa\" FROM \"Mreza\" a "
                              "JOIN \"Mreza\" b ON b.\"Adresa\" = a.\"Adresa\" "
                              "JOIN \"Grupe\" g ON g.\"ID_Grupe\" = b.\"ID_Grupe\" "
                              "WHERE a.\"ID_Grupe\" = ? AND b.\"ID_Grupe\" <> ? AND g.\"Adresa\" = ?"),
               {groupId, groupId, address});
}

Lookup DeviceAddressClash(const QSqlDatabase& db, const QVariant& deviceId, const QVariant& address,
                          const QVariant& groupId)
{
    // Looks for another device with the same address in any group that shares groupId's group
    // address.
    return Ask(db,
               QStringLiteral("SELECT m.\"Naziv\", g.\"Adresa\" FROM \"Mreza\" m "
                              "JOIN \"Grupe\" g ON g.\"ID_Grupe\" = m.\"ID_Grupe\" "
                              "WHERE m.\"ID_Uredjaja\" <> ? AND m.\"Adresa\" = ? AND g.\"Adresa\" = "
                              "(SELECT \"Adresa\" FROM \"Grupe\" WHERE \"ID_Grupe\" = ?)"),
               {deviceId, address, groupId});
}

Lookup DeviceValueCount(const QSqlDatabase& db, const QVariant& deviceId)
{
    return Ask(db, QStringLiteral("SELECT COUNT(*) FROM \"Vrednosti_Test\" WHERE \"ID_Uredjaja\" = ?"), {deviceId});
}

Lookup ReportChannelCount(const QSqlDatabase& db, const QVariant& reportId)
{
    return Ask(db, QStringLiteral("SELECT COUNT(*) FROM \"Kanali\" WHERE \"ID_Izvestaja\" = ?"), {reportId});
}

QString KeyFilter(const QString& qualifiedField, const QVariant& key)
{
    // A null key gives a condition no row meets; otherwise the key is written as an integer, so
    // the text "12" becomes "= 12".
    return key.isNull() ? QStringLiteral("1 = 0")
                        : qualifiedField + QStringLiteral(" = ") + QString::number(key.toLongLong());
}

QString OrderByClause(const QStringList& qualifiedFields)
{
    return QStringLiteral("ORDER BY ") + qualifiedFields.join(QStringLiteral(", "));
}

}  // namespace tarvo
