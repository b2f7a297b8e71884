/*
 * Runs the named stored queries of the connection as data sets. Prepare takes the query's
 * statements from the connection, rewrites each :name parameter to a positional ? through
 * ParsedSql, prepares every statement and collects the parameter names; SetParam stores values
 * under those names. Run binds and executes the steps in order, inside one transaction when there
 * are several, and keeps the rows of the last step. PostRow writes an edited row back through the
 * query's Post statement, with the new values and the old ones under old_ names. Preparation
 * belongs to one connection generation and is redone once the connection reopens.
 */
#include "db/StoredQuery.h"

#include <QSqlError>
#include <QSqlRecord>

#include "db/Connection.h"
#include "db/DayTime.h"
#include "db/DbError.h"

namespace tarvo {

namespace {

// A parameter name starts with a letter or underscore and goes on with letters, digits or
// underscores.
bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Index just past a quoted run that starts at i with the quote character q ('' doubles it).
qsizetype SkipQuoted(const QString& s, qsizetype i, QChar q)
{
    // Starts one past the opening quote; in 'it''s' the doubled quote is stepped over and the
    // index just past the last quote is returned, and text with no closing quote runs to its end.
    for (++i; i < s.size(); ++i) {
        if (s[i] == q) {
            if (i + 1 < s.size() && s[i + 1] == q)
                ++i;
            else
                return i + 1;
        }
    }
    return s.size();
}

// Dates and date-times become the program's day count; a QDate is taken at the start of its day,
// and other values pass through unchanged.
QVariant ToDatabase(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return DaysFromDateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return DaysFromDateTime(value.toDate().startOfDay());
    return value;
}

}  // namespace

// Copies the text with each :name replaced by ? and records the lowercased names in order; quoted
// runs, comments and :: are copied untouched, so "a = :Id AND b = ':x'" becomes "a = ? AND b =
// ':x'" with Params ["id"]. A name used twice gets two ? and appears twice in Params.
ParsedSql::ParsedSql(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        qsizetype next = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            next = SkipQuoted(text, i, c);
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // The comment runs up to the newline, which the next pass copies as an ordinary
            // character.
            next = text.indexOf(QLatin1Char('\n'), i);
            next = next < 0 ? n : next;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            next = text.indexOf(QStringLiteral("*/"), i + 2);
            next = next < 0 ? n : next + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && text[i + 1] == QLatin1Char(':')) {
            // Both colons are copied together, so the second cannot start a parameter.
            next = i + 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && IsNameStart(text[i + 1])) {
            qsizetype end = i + 2;
            while (end < n && IsNameChar(text[end]))
                ++end;
            Params << text.mid(i + 1, end - i - 1).toLower();
            Sql += QLatin1Char('?');
            i = end;
            continue;
        }
        Sql += text.mid(i, next - i);
        i = next;
    }
}

TStoredQuery::TStoredQuery(TConnection& connection, const QString& objectName, const QString& queryName,
                           QObject* parent)
    : TDataSet(connection, objectName, parent), name_(queryName)
{
}

// Prepared statements belong to the connection generation they were made with; after the
// connection is reopened the generation differs and Prepare runs again.
bool TStoredQuery::IsPrepared() const { return generation_ == Connection().Generation() && Connection().IsOpen(); }

void TStoredQuery::Prepare()
{
    if (IsPrepared())
        return;
    if (!Connection().IsOpen())
        Fail(QStringLiteral("the database is not open"));
    const schema::StoredQuery& text = Connection().Query(name_);
    std::vector<Step> steps;
    QVariantHash params;
    for (const QString& sql : text.Steps) {
        Step step{ParsedSql(sql), QSqlQuery(Connection().Database())};
        step.Query.setForwardOnly(true);
        if (!step.Query.prepare(step.Parsed.Sql))
            Fail(step.Query.lastError().databaseText());
        // Values set before a new preparation carry over by name; names the statements no longer
        // use are dropped and new ones start null.
        for (const QString& p : step.Parsed.Params)
            params.insert(p, params_.value(p));  // keeps values set before
        steps.push_back(std::move(step));
    }
    if (steps.empty())
        Fail(QStringLiteral("the stored query has no statement"));
    steps_ = std::move(steps);
    params_ = std::move(params);
    post_ = ParsedSql(text.Post);
    // The generation is recorded only after every step and the Post statement are parsed.
    generation_ = Connection().Generation();
}

QStringList TStoredQuery::ParamNames() const { return params_.keys(); }

void TStoredQuery::SetParam(const QString& name, const QVariant& value)
{
    Prepare();
    // Lowercased, as ParsedSql stores the names, so :Naziv and :naziv are the same parameter.
    auto it = params_.find(name.toLower());
    if (it == params_.end())
        Fail(QStringLiteral("there is no parameter %1").arg(name));
    *it = value;
}

QVariant TStoredQuery::Param(const QString& name) const { return params_.value(name.toLower()); }

void TStoredQuery::Bind(QSqlQuery& query, const ParsedSql& parsed, const QVariantHash& values)
{
    // Positional: the i-th ? gets the value of the i-th recorded name, so a repeated name is bound
    // at each of its places.
    for (int i = 0; i < parsed.Params.size(); ++i)
        query.bindValue(i, ToDatabase(values.value(parsed.Params[i])));
}

QSqlQuery& TStoredQuery::Exec(Step& step)
{
    Bind(step.Query, step.Parsed, params_);
    if (!step.Query.exec()) {
        const QString message = step.Query.lastError().databaseText();
        // The message is taken before finish, which resets the statement.
        step.Query.finish();
        Fail(message);
    }
    return step.Query;
}

void TStoredQuery::Run(Result* rows)
{
    Prepare();
    // A single statement runs without an explicit transaction.
    const bool several = steps_.size() > 1;
    if (several)
        Connection().Begin();
    try {
        for (Step& step : steps_) {
            QSqlQuery& q = Exec(step);
            rowsAffected_ = q.numRowsAffected();
            // Only the last step's rows are kept, and rowsAffected_ ends with the last step's
            // count.
            if (rows && &step == &steps_.back()) {
                const QSqlRecord record = q.record();
                // Cells are flat and row by row: with n columns, cell (r, c) is at r * n + c.
                for (int i = 0; i < record.count(); ++i)
                    rows->Columns << record.fieldName(i);
                const int n = record.count();
                while (q.next()) {
                    for (int i = 0; i < n; ++i)
                        rows->Cells.push_back(q.value(i));
                }
            }
            q.finish();  // ends the statement's read, so it holds no snapshot open
        }
    } catch (...) {
        // The transaction is rolled back before the error is rethrown, so no step of a failed run
        // stays written.
        if (several)
            Connection().Rollback();
        throw;
    }
    if (several)
        Connection().Commit();
}

void TStoredQuery::ExecSQL() { Run(nullptr); }

TDataSet::Result TStoredQuery::Fetch()
{
    Result rows;
    Run(&rows);
    return rows;
}

void TStoredQuery::PostRow(const QStringList& columns, const std::vector<QVariant>& before,
                           const std::vector<QVariant>& after)
{
    if (post_.Sql.isEmpty())
        Fail(QStringLiteral("the rows cannot be changed"));
    QVariantHash values;
    for (int i = 0; i < columns.size(); ++i) {
        // Each column gives :name and :old_name; for the work orders the column Naziv fills :naziv
        // and :old_naziv.
        values.insert(columns[i].toLower(), after[size_t(i)]);
        values.insert(QStringLiteral("old_") + columns[i].toLower(), before[size_t(i)]);
    }
    QSqlQuery q(Connection().Database());
    if (!q.prepare(post_.Sql))
        Fail(q.lastError().databaseText());
    // Every parameter of the Post statement must have a value from the row before anything is
    // bound.
    for (const QString& p : post_.Params) {
        if (!values.contains(p))
            Fail(QStringLiteral("the row has no field for parameter %1").arg(p));
    }
    Bind(q, post_, values);
    if (!q.exec())
        Fail(q.lastError().databaseText());
    // The WHERE clause matches all the values the row was read with, so no row updated means it
    // changed or disappeared since it was read.
    if (q.numRowsAffected() == 0)
        Fail(QStringLiteral("the row cannot be found for updating; it may have been changed since it was read"));
}

}  // namespace tarvo
