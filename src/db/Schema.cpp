/*
 * Turns fixed descriptions of tables, indexes and stored queries into SQLite statement texts, and
 * supplies the connection statements and error classification built on them. ColumnSql renders one
 * column and CreateTableSql joins the columns with the table's trailing constraint and options.
 * MakeQueries assembles the stored-query texts from shared fragments such as kNow, kParamColumns
 * and the watermark subquery. Tables and StoredQueries build their vectors once, on first call,
 * and return the same object afterwards. Classify maps a driver error to the few failures the
 * program tells apart.
 */
#include "db/Schema.h"

namespace tarvo::schema {

namespace {

using T = ColType;

// The database's clock in the program's time scale.
const QString kNow = QStringLiteral("(julianday('now', 'localtime') - 2415018.5)");

// Double quotes make names that are also SQL keywords, such as Left or End, read as identifiers;
// the names come only from the fixed literals of this file.
QString Quote(const char* name) { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }

// Renders "name TYPE [range check] [Extra]"; for example {"Top", T::Int16} gives "Top" INTEGER
// CHECK ("Top" BETWEEN -32768 AND 32767), with Top in double quotes.
QString ColumnSql(const Column& c)
{
    const QString name = Quote(c.Name);
    // Built for every column but appended only to Key16 and Int16: SQLite's INTEGER holds 64 bits,
    // so the 16-bit range exists only through this CHECK.
    const QString int16Check = QStringLiteral(" CHECK (%1 BETWEEN -32768 AND 32767)").arg(name);
    QString sql = name + QLatin1Char(' ');
    switch (c.Type) {
        case T::Auto:
            // AUTOINCREMENT keeps SQLite from reusing a rowid, even the highest one after a
            // delete, so IDs only grow; the archive watermark in Arhiviraj counts on that order.
            sql += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            break;
        case T::Key16:
            // INTEGER PRIMARY KEY makes the column the rowid alias, so a row inserted with this
            // column null gets the next number from the database.
            sql += QStringLiteral("INTEGER PRIMARY KEY") + int16Check;
            break;
        case T::Int16:
            sql += QStringLiteral("INTEGER") + int16Check;
            break;
        case T::Int32:
            sql += QStringLiteral("INTEGER");
            break;
        case T::Float:
            sql += QStringLiteral("DOUBLE");
            break;
        case T::Text:
            // SQLite gives VARCHAR(n) text affinity; n is written into the declaration from
            // Column::Length.
            sql += QStringLiteral("VARCHAR(%1)").arg(c.Length);
            break;
        case T::Memo:
            sql += QStringLiteral("TEXT");
            break;
        case T::Bool:
            sql += QStringLiteral("BOOLEAN");
            break;
        case T::DateTime:
            // Holds the program's day count as a floating number, the fraction being the time of
            // day.
            sql += QStringLiteral("REAL");
            break;
    }
    // Extra defaults to "", so its first character is the terminator when no constraint is given;
    // otherwise it follows the type and any range check.
    if (*c.Extra)
        sql += QLatin1Char(' ') + QLatin1String(c.Extra);
    return sql;
}

std::vector<Table> MakeTables()
{
    // ArhivaMerenja keys on (ID_Value, Vreme, ID) and drops the rowid, so rows of one value are
    // stored by time and two measurements at the same time stay distinct through ID;
    // ArhivaStanje's CHECK ("ID" = 1) allows only one state row.
    return {
        {"Grupe",
         {{"ID_Grupe", T::Key16}, {"Naziv", T::Text, 50}, {"Adresa", T::Float}, {"Top", T::Int16}, {"Left", T::Int16}}},
        {"Mreza",
         {{"ID_Uredjaja", T::Auto, 0, "CHECK (\"ID_Uredjaja\" <= 32767)"},
          {"ID_Tip", T::Int16},
          {"ID_Grupe", T::Int16},
          {"Adresa", T::Int16},
          {"Naziv", T::Text, 50}}},
        {"Uredjaji",
         {{"ID_Tip", T::Key16},
          {"Naziv", T::Text, 50},
          {"Identifikacija", T::Text, 50},
          {"Broj_Ulaza", T::Int16},
          {"Broj_Izlaza", T::Int32}}},
        {"Vrednosti_Test",
         {{"ID_Value", T::Auto},
          {"ID_Uredjaja", T::Int32},
          {"ID_Parametra", T::Int32},
          {"Triger", T::Float},
          {"Naziv", T::Text, 50},
          {"Boja", T::Int32}}},
        {"Parametri",
         {{"ID_Parametra", T::Auto},
          {"Mnemonik", T::Text, 3},
          {"Tip", T::Int32},
          {"Upis", T::Bool},
          {"Min", T::Int32},
          {"Max", T::Int32},
          {"Opis", T::Text, 50},
          {"Napomene", T::Text, 50}}},
        {"DeviceParameters",
         {{"DevicePrm_ID", T::Auto}, {"DeviceID", T::Int16}, {"ParamID", T::Int32}, {"Napomene", T::Text, 50}}},
        {"ColorTable", {{"ColorID", T::Auto}, {"Name", T::Text, 50}, {"Value", T::Int32}}},
        {"RadniNalog",
         {{"ID", T::Auto},
          {"RedniBroj", T::Int32},
          {"Naziv", T::Text, 255},
          {"Opis", T::Text, 255},
          {"Program", T::Int32},
          {"Start", T::DateTime},
          {"End", T::DateTime},
          {"Zavrsen", T::Bool, 0, "NOT NULL DEFAULT 0"}}},
        {"Izvestaji",
         {{"ID_Izvestaja", T::Auto}, {"Naziv", T::Text, 100}, {"Maximum", T::Int16}, {"Minimum", T::Int16}}},
        {"Kanali", {{"ID_Kanala", T::Auto}, {"ID_Value", T::Int32}, {"ID_Izvestaja", T::Int32}, {"Opis", T::Text, 50}}},
        {"Merenja",
         {{"ID", T::Auto},
          {"ID_Value", T::Int32, 0, "NOT NULL"},
          {"Vreme", T::DateTime, 0, "NOT NULL"},
          {"Vrednost", T::Float},
          {"Status", T::Int32},
          {"Privremen", T::Bool, 0, "NOT NULL"}}},
        {"ArhivaMerenja",
         {{"ID_Value", T::Int32, 0, "NOT NULL"},
          {"Vreme", T::DateTime, 0, "NOT NULL"},
          {"ID", T::Int32, 0, "NOT NULL"},
          {"Vrednost", T::Float},
          {"Status", T::Int32}},
         "PRIMARY KEY (\"ID_Value\", \"Vreme\", \"ID\")",
         "WITHOUT ROWID"},
        {"ArhivaStanje",
         {{"ID", T::Int32, 0, "PRIMARY KEY CHECK (\"ID\" = 1)"}, {"Poslednji", T::Int32, 0, "NOT NULL"}}},
        {"StoredQueries",
         {{"Name", T::Text, 64, "NOT NULL"},
          {"Step", T::Int32, 0, "NOT NULL"},
          {"Role", T::Text, 8, "NOT NULL DEFAULT 'run' CHECK (\"Role\" IN ('run', 'post'))"},
          {"Sql", T::Memo, 0, "NOT NULL"}},
         "PRIMARY KEY (\"Name\", \"Role\", \"Step\")"},
    };
}

// Columns of Query1 and Query2: the parameter, its assignment, and the device.
const QString kParamColumns = QStringLiteral(
    "p.\"ID_Parametra\", p.\"Mnemonik\", p.\"Tip\", p.\"Upis\", p.\"Min\", p.\"Max\", p.\"Opis\", "
    "p.\"Napomene\" AS \"Parametri.Napomene\", d.\"DevicePrm_ID\", d.\"DeviceID\", d.\"ParamID\", "
    "d.\"Napomene\" AS \"DeviceParameters.Napomene\", m.\"ID_Uredjaja\", m.\"ID_Tip\", "
    "m.\"ID_Grupe\", m.\"Adresa\", m.\"Naziv\" "
    "FROM \"Mreza\" m JOIN \"DeviceParameters\" d ON d.\"DeviceID\" = m.\"ID_Tip\" "
    "JOIN \"Parametri\" p ON p.\"ID_Parametra\" = d.\"ParamID\" ");

// Ends with a space so a WHERE clause can be appended; ID is not selected, which is why
// kWorkOrderPost finds the row by every value it was read with.
const QString kWorkOrderColumns =
    QStringLiteral("SELECT \"RedniBroj\", \"Naziv\", \"Opis\", \"Program\", \"Start\", \"End\" FROM \"RadniNalog\" ");

// Posting an edited work order back: the row is found by the values it was read with.
const QString kWorkOrderPost = QStringLiteral(
    "UPDATE \"RadniNalog\" SET \"Naziv\" = :Naziv, \"Opis\" = :Opis "
    "WHERE \"RedniBroj\" IS :old_RedniBroj AND \"Naziv\" IS :old_Naziv AND \"Opis\" IS :old_Opis "
    "AND \"Program\" IS :old_Program AND \"Start\" IS :old_Start AND \"End\" IS :old_End");

// Shared by the live and archive selects; :start and :end are both inclusive, and ID orders rows
// that share a time stamp.
const QString kMeasurementWindow = QStringLiteral(
    "WHERE \"ID_Value\" = :id_value AND \"Vreme\" >= :start AND \"Vreme\" <= :end "
    "ORDER BY \"Vreme\", \"ID\"");

// Each entry is {Name, Steps, Post}; Arhiviraj has four steps, every other query one, and only
// NezavrseniRadniNalozi has a statement for posting rows back.
std::vector<StoredQuery> MakeQueries()
{
    // A subquery, not a value: it is read each time a step runs, so the delete step sees the
    // watermark the update step has just raised within the same run.
    const QString watermark = QStringLiteral("(SELECT \"Poslednji\" FROM \"ArhivaStanje\" WHERE \"ID\" = 1)");
    // Arhiviraj in order: create the state row with 0 if missing; copy permanent rows above the
    // watermark (OR IGNORE skips rows the archive already has); raise the watermark to MAX(ID)
    // only when larger, so an empty Merenja (MAX null) leaves it; delete old permanent rows at or
    // below it. With watermark 100 and permanent IDs 90 to 130, IDs 101 to 130 are copied, the
    // watermark becomes 130, and rows up to 130 older than LiveDays days are deleted.
    return {
        {"Query1",
         {"SELECT " + kParamColumns + "WHERE m.\"ID_Uredjaja\" = :p_id_uredjaja ORDER BY d.\"DevicePrm_ID\""},
         {}},
        {"Query2", {"SELECT " + kParamColumns + "ORDER BY m.\"ID_Uredjaja\", d.\"DevicePrm_ID\""}, {}},
        {"Query3",
         {"SELECT v.\"ID_Value\", p.\"Mnemonik\" FROM \"Vrednosti_Test\" v "
          "LEFT JOIN \"Parametri\" p ON p.\"ID_Parametra\" = v.\"ID_Parametra\" "
          "WHERE v.\"ID_Uredjaja\" = :id_uredjaja ORDER BY v.\"ID_Value\""},
         {}},
        {"InsertMerenje",
         {"INSERT INTO \"Merenja\" (\"ID_Value\", \"Vreme\", \"Vrednost\", \"Status\", \"Privremen\") "
          "VALUES (:id_value, " +
          kNow + ", :value, :status, :privremen)"},
         {}},
        {"DeletePrivremene", {"DELETE FROM \"Merenja\" WHERE \"Privremen\" <> 0"}, {}},
        {"Arhiviraj",
         {"INSERT OR IGNORE INTO \"ArhivaStanje\" (\"ID\", \"Poslednji\") VALUES (1, 0)",
          "INSERT OR IGNORE INTO \"ArhivaMerenja\" (\"ID_Value\", \"Vreme\", \"ID\", \"Vrednost\", \"Status\") "
          "SELECT \"ID_Value\", \"Vreme\", \"ID\", \"Vrednost\", \"Status\" FROM \"Merenja\" "
          "WHERE \"ID\" > " +
              watermark + " AND \"Privremen\" = 0",
          "UPDATE \"ArhivaStanje\" SET \"Poslednji\" = (SELECT MAX(\"ID\") FROM \"Merenja\") "
          "WHERE \"ID\" = 1 AND (SELECT MAX(\"ID\") FROM \"Merenja\") > \"Poslednji\"",
          "DELETE FROM \"Merenja\" INDEXED BY \"MerenjaVreme\" "
          "WHERE \"Vreme\" < " +
              kNow + " - " + QString::number(LiveDays) + " AND \"Privremen\" = 0 AND \"ID\" <= " + watermark},
         {}},
        {"SelectMerenja", {"SELECT \"Vreme\", \"Vrednost\" FROM \"Merenja\" " + kMeasurementWindow}, {}},
        {"SelectArhivaMerenja", {"SELECT \"Vreme\", \"Vrednost\" FROM \"ArhivaMerenja\" " + kMeasurementWindow}, {}},
        {"NezavrseniRadniNalozi", {kWorkOrderColumns + "WHERE \"Zavrsen\" = 0 ORDER BY \"ID\""}, kWorkOrderPost},
        {"ZavrseniRadniNalozi", {kWorkOrderColumns + "WHERE \"Zavrsen\" <> 0 ORDER BY \"ID\""}, {}},
        {"ZavrsiSveRadneNaloge",
         {"UPDATE \"RadniNalog\" SET \"Zavrsen\" = 1, \"End\" = " + kNow + " WHERE \"Zavrsen\" = 0"},
         {}},
        {"DodajRadniNalog",
         {"INSERT INTO \"RadniNalog\" (\"RedniBroj\", \"Naziv\", \"Opis\", \"Program\", \"Start\", \"Zavrsen\") "
          "VALUES (:redni_broj, :naziv, :opis, :program, " +
          kNow + ", 0)"},
         {}},
        {"QueryKanali",
         {"SELECT k.\"ID_Izvestaja\", k.\"ID_Value\", k.\"Opis\", v.\"Naziv\" AS \"Vrednosti.Naziv\", "
          "m.\"Naziv\" AS \"Mreza.Naziv\" FROM \"Kanali\" k "
          "LEFT JOIN \"Vrednosti_Test\" v ON v.\"ID_Value\" = k.\"ID_Value\" "
          "LEFT JOIN \"Mreza\" m ON m.\"ID_Uredjaja\" = v.\"ID_Uredjaja\" "
          "ORDER BY k.\"ID_Izvestaja\", k.\"ID_Kanala\""},
         {}},
    };
}

}  // namespace

// Must match the name of the stored-query table in MakeTables, as InsertQuerySql also writes into
// "StoredQueries".
const char* const QueryTable = "StoredQueries";
const char* const Driver = "QSQLITE";

const std::vector<Table>& Tables()
{
    // A function-local static: built once on first call, with initialization that C++ makes
    // thread-safe; later calls return the same vector.
    static const std::vector<Table> tables = MakeTables();
    return tables;
}

// For ArhivaStanje this gives CREATE TABLE "ArhivaStanje" ("ID" INTEGER PRIMARY KEY CHECK ("ID" =
// 1), "Poslednji" INTEGER NOT NULL), names quoted.
QString CreateTableSql(const Table& table)
{
    QStringList parts;
    for (const Column& c : table.Columns)
        parts << ColumnSql(c);
    // The table constraint joins the column list as its last item, so it gets the same comma
    // separator as a column.
    if (*table.Tail)
        parts << QLatin1String(table.Tail);
    QString sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(table.Name), parts.join(QStringLiteral(", ")));
    // Options go after the closing parenthesis, as WITHOUT ROWID must for ArhivaMerenja.
    if (*table.Options)
        sql += QLatin1Char(' ') + QLatin1String(table.Options);
    return sql;
}

// MerenjaVreme is named by INDEXED BY in Arhiviraj, which SQLite refuses to run when that index
// does not exist; MerenjaPrivremene is partial with the same condition as DeletePrivremene, so
// only temporary rows are indexed.
QStringList CreateIndexSql()
{
    return {
        "CREATE INDEX \"MerenjaVrednost\" ON \"Merenja\" (\"ID_Value\", \"Vreme\")",
        "CREATE INDEX \"MerenjaVreme\" ON \"Merenja\" (\"Vreme\")",
        "CREATE INDEX \"MerenjaPrivremene\" ON \"Merenja\" (\"ID\") WHERE \"Privremen\" <> 0",
        "CREATE INDEX \"MrezaGrupa\" ON \"Mreza\" (\"ID_Grupe\")",
        "CREATE INDEX \"VrednostiUredjaj\" ON \"Vrednosti_Test\" (\"ID_Uredjaja\")",
        "CREATE INDEX \"DeviceParametersTip\" ON \"DeviceParameters\" (\"DeviceID\")",
        "CREATE INDEX \"KanaliIzvestaj\" ON \"Kanali\" (\"ID_Izvestaja\")",
        "CREATE INDEX \"RadniNalogZavrsen\" ON \"RadniNalog\" (\"Zavrsen\")",
    };
}

QString InsertQuerySql()
{
    return QStringLiteral(
        "INSERT INTO \"StoredQueries\" (\"Name\", \"Step\", \"Role\", \"Sql\") "
        "VALUES (:name, :step, :role, :sql)");
}

const std::vector<StoredQuery>& StoredQueries()
{
    static const std::vector<StoredQuery> queries = MakeQueries();
    return queries;
}

// Twelve of the thirteen stored queries; QueryKanali is in StoredQueries but not in this list.
QStringList RequiredQueries()
{
    return {"Query1",
            "Query2",
            "Query3",
            "InsertMerenje",
            "DeletePrivremene",
            "Arhiviraj",
            "SelectMerenja",
            "SelectArhivaMerenja",
            "NezavrseniRadniNalozi",
            "ZavrseniRadniNalozi",
            "ZavrsiSveRadneNaloge",
            "DodajRadniNalog"};
}

// Option string of Qt's SQLite driver: how long a statement waits on a locked database before
// failing as busy.
QString ConnectOptions(int busyTimeoutMs) { return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs); }
QString ProbeSql() { return QStringLiteral("SELECT COUNT(*) FROM sqlite_master"); }
QString BusyTimeoutSql(int ms) { return QStringLiteral("PRAGMA busy_timeout = %1").arg(ms); }
// IMMEDIATE takes the write lock when the transaction begins, so a busy database is met at the
// start instead of when a read transaction first tries to write.
QString BeginWriteSql() { return QStringLiteral("BEGIN IMMEDIATE"); }
// FULL makes SQLite sync the file on each commit.
QStringList SessionSql() { return {QStringLiteral("PRAGMA synchronous = FULL")}; }
QString WalSql() { return QStringLiteral("PRAGMA journal_mode = WAL"); }
QString IntegrityCheckSql() { return QStringLiteral("PRAGMA integrity_check"); }
// The target file name is bound to the ? when the statement runs.
QString BackupSql() { return QStringLiteral("VACUUM INTO ?"); }

// Masking with 0xFF keeps the primary code of an extended one: 261 is 256 + 5 and is classed like
// 5, Locked.
Failure Classify(const QSqlError& error)
{
    // SQLite's primary result codes.
    switch (error.nativeErrorCode().toInt() & 0xFF) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return Failure::Locked;
        case 8:  // SQLITE_READONLY
            return Failure::ReadOnly;
        case 11:  // SQLITE_CORRUPT
            return Failure::Damaged;
        case 14:  // SQLITE_CANTOPEN
            return Failure::CannotOpen;
        case 26:  // SQLITE_NOTADB
            return Failure::NotADatabase;
        default:
            return Failure::Other;
    }
}

}  // namespace tarvo::schema
