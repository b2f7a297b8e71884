// What the editable grids (configuration and report definitions) ask of the database, as named
// statements and clauses, so that every SQL text of the program stays in the data layer: the
// questions before a row is written or deleted, each answered with its first row or with the
// database's message as the error, and the clauses of the grids' table models.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo {

struct Lookup {
    QVariantList Row;  // empty when there is no row
    QString Error;
};

// Whether `table` has a row whose `key` is `value` (null: never); `error` gets the database's
// message.
bool KeyExists(const QSqlDatabase& db, const QString& table, const QString& key, const QVariant& value, QString* error);
// A device of group `groupId` and a device of another group that would share a bus address if
// group `groupId` took the digit `address`: their names and the unit digit.
Lookup GroupAddressClash(const QSqlDatabase& db, const QVariant& groupId, const QVariant& address);
// Another device (not `deviceId`) already on unit digit `address` of group `groupId`'s digit:
// its name and the group digit.
Lookup DeviceAddressClash(const QSqlDatabase& db, const QVariant& deviceId, const QVariant& address,
                          const QVariant& groupId);
// How many measurement values device `deviceId` has.
Lookup DeviceValueCount(const QSqlDatabase& db, const QVariant& deviceId);
// How many channels report `reportId` has.
Lookup ReportChannelCount(const QSqlDatabase& db, const QVariant& reportId);

// The filter that shows only the rows whose `qualifiedField` is `key` (none for a null key).
QString KeyFilter(const QString& qualifiedField, const QVariant& key);
// "ORDER BY" over the given fields, in turn.
QString OrderByClause(const QStringList& qualifiedFields);

}  // namespace tarvo
