/*
 * Owns the one connection and every table and stored-query set bound to it, and the constructor
 * wires lookup fields and master-detail links between them. Connect opens the connection, then the
 * sets in OpenAtStart order; if any set fails to open, everything is disconnected before the error
 * is rethrown. Disconnect closes every set in All, including the ones opened only on demand, and
 * then the connection. Moving to another row of ADOTableMreza_Test reopens ADOStoredProc2 for the
 * current device and refreshes that device's values.
 */
#include "db/DataModule.h"

#include "db/DbError.h"

namespace tarvo {

namespace {

// Both network tables get the same ordering and lookups, each adding a field that takes its value
// from the source set's row whose key matches, e.g. "Grupa" shows the Naziv of the group whose
// ID_Grupe equals this row's. AdresaGrupe is read as an integer rather than text.
void AddNetworkLookups(TTable& mreza, TTable& uredjaji, TTable& grupe)
{
    mreza.SetOrderBy({QStringLiteral("ID_Grupe")});
    mreza.AddLookup(QStringLiteral("Tip"), QStringLiteral("ID_Tip"), uredjaji, QStringLiteral("ID_Tip"),
                    QStringLiteral("Naziv"));
    mreza.AddLookup(QStringLiteral("Grupa"), QStringLiteral("ID_Grupe"), grupe, QStringLiteral("ID_Grupe"),
                    QStringLiteral("Naziv"));
    mreza.AddLookup(QStringLiteral("AdresaGrupe"), QStringLiteral("ID_Grupe"), grupe, QStringLiteral("ID_Grupe"),
                    QStringLiteral("Adresa"), TDataSet::LookupAs::Integer);
}

// The same value lookups go onto two value tables, which differ only in their parameter source.
// "ColorName" and "Naziv Boje" both resolve to the same colour Name.
void AddValueLookups(TTable& values, TDataSet& parameters, TTable& devices, TTable& colours)
{
    values.AddLookup(QStringLiteral("Mnemonik"), QStringLiteral("ID_Parametra"), parameters,
                     QStringLiteral("ID_Parametra"), QStringLiteral("Mnemonik"));
    values.AddLookup(QStringLiteral("Opis"), QStringLiteral("ID_Parametra"), parameters, QStringLiteral("ID_Parametra"),
                     QStringLiteral("Opis"));
    values.AddLookup(QStringLiteral("Uredjaj"), QStringLiteral("ID_Uredjaja"), devices, QStringLiteral("ID_Uredjaja"),
                     QStringLiteral("Naziv"));
    values.AddLookup(QStringLiteral("ColorName"), QStringLiteral("Boja"), colours, QStringLiteral("ColorID"),
                     QStringLiteral("Name"));
    values.AddLookup(QStringLiteral("Naziv Boje"), QStringLiteral("Boja"), colours, QStringLiteral("ColorID"),
                     QStringLiteral("Name"));
    values.AddLookup(QStringLiteral("ColorValue"), QStringLiteral("Boja"), colours, QStringLiteral("ColorID"),
                     QStringLiteral("Value"));
}

}  // namespace

// Each set gets the shared connection, its own object name and the table or stored query it reads.
// Three sets read Vrednosti_Test and two read Mreza, so each of these keeps its own current row
// and order.
TDModule::TDModule()
    : ADOTableGrupe(ADOConnection1, QStringLiteral("ADOTableGrupe"), QStringLiteral("Grupe")),
      ADOTableUredjaji(ADOConnection1, QStringLiteral("ADOTableUredjaji"), QStringLiteral("Uredjaji")),
      ADOColorTable(ADOConnection1, QStringLiteral("ADOColorTable"), QStringLiteral("ColorTable")),
      ADOStoredProc2(ADOConnection1, QStringLiteral("ADOStoredProc2"), QStringLiteral("Query1")),
      ADOStoredProc1(ADOConnection1, QStringLiteral("ADOStoredProc1"), QStringLiteral("Query2")),
      ADOTableMreza(ADOConnection1, QStringLiteral("ADOTableMreza"), QStringLiteral("Mreza")),
      ADOTableMreza_Test(ADOConnection1, QStringLiteral("ADOTableMreza_Test"), QStringLiteral("Mreza")),
      ADOTableValues(ADOConnection1, QStringLiteral("ADOTableValues"), QStringLiteral("Vrednosti_Test")),
      ADOTableVrednosti_Test(ADOConnection1, QStringLiteral("ADOTableVrednosti_Test"),
                             QStringLiteral("Vrednosti_Test")),
      ADOTableReportValues(ADOConnection1, QStringLiteral("ADOTableReportValues"), QStringLiteral("Vrednosti_Test")),
      ADOTableIzvestaji(ADOConnection1, QStringLiteral("ADOTableIzvestaji"), QStringLiteral("Izvestaji")),
      ADOTableKanali(ADOConnection1, QStringLiteral("ADOTableKanali"), QStringLiteral("Kanali")),
      ADOTableRadniNalog(ADOConnection1, QStringLiteral("ADOTableRadniNalog"), QStringLiteral("RadniNalog")),
      ADOSelectValues(ADOConnection1, QStringLiteral("ADOSelectValues"), QStringLiteral("Query3")),
      ADOStoredProc_InsertMerenje(ADOConnection1, QStringLiteral("ADOStoredProc_InsertMerenje"),
                                  QStringLiteral("InsertMerenje")),
      ADODeletePrivremene(ADOConnection1, QStringLiteral("ADODeletePrivremene"), QStringLiteral("DeletePrivremene")),
      ADOArhiviraj(ADOConnection1, QStringLiteral("ADOArhiviraj"), QStringLiteral("Arhiviraj")),
      ADOStoredProcNezavrseniRN(ADOConnection1, QStringLiteral("ADOStoredProcNezavrseniRN"),
                                QStringLiteral("NezavrseniRadniNalozi")),
      ADOStoredProcZavrseniRN(ADOConnection1, QStringLiteral("ADOStoredProcZavrseniRN"),
                              QStringLiteral("ZavrseniRadniNalozi")),
      ADOStoredProcZavrsiSveRN(ADOConnection1, QStringLiteral("ADOStoredProcZavrsiSveRN"),
                               QStringLiteral("ZavrsiSveRadneNaloge")),
      ADOStoredProcDodajRN(ADOConnection1, QStringLiteral("ADOStoredProcDodajRN"), QStringLiteral("DodajRadniNalog"))
{
    AddNetworkLookups(ADOTableMreza, ADOTableUredjaji, ADOTableGrupe);
    AddNetworkLookups(ADOTableMreza_Test, ADOTableUredjaji, ADOTableGrupe);

    const QString idUredjaja = QStringLiteral("ID_Uredjaja");
    ADOTableValues.SetOrderBy({idUredjaja});
    // ADOTableValues takes parameter texts from ADOStoredProc1, while ADOTableVrednosti_Test below
    // takes them from ADOStoredProc2, which follows the current device.
    AddValueLookups(ADOTableValues, ADOStoredProc1, ADOTableMreza_Test, ADOColorTable);
    // Shows only the values whose ID_Uredjaja matches the current row of ADOTableMreza_Test.
    ADOTableVrednosti_Test.SetMaster(ADOTableMreza_Test, idUredjaja, idUredjaja);
    AddValueLookups(ADOTableVrednosti_Test, ADOStoredProc2, ADOTableMreza_Test, ADOColorTable);
    ADOTableReportValues.SetOrderBy({idUredjaja});
    ADOTableReportValues.AddLookup(QStringLiteral("ColorValue"), QStringLiteral("Boja"), ADOColorTable,
                                   QStringLiteral("ColorID"), QStringLiteral("Value"));

    const QString idIzvestaja = QStringLiteral("ID_Izvestaja");
    const QString idValue = QStringLiteral("ID_Value");
    ADOTableKanali.SetMaster(ADOTableIzvestaji, idIzvestaja, idIzvestaja);
    ADOTableKanali.AddLookup(QStringLiteral("Value"), idValue, ADOTableReportValues, idValue, QStringLiteral("Naziv"));
    ADOTableKanali.AddLookup(QStringLiteral("Boja"), idValue, ADOTableReportValues, idValue, QStringLiteral("Boja"));
    ADOTableKanali.AddLookup(QStringLiteral("ColorValue"), QStringLiteral("Boja"), ADOColorTable,
                             QStringLiteral("ColorID"), QStringLiteral("Value"));

    // Any row change on the device table reloads the per-device parameters.
    ADOTableMreza_Test.AddRowListener([this] { DeviceRowChanged(); });
}

TDModule::~TDModule() { Disconnect(); }

std::vector<TDataSet*> TDModule::OpenAtStart()
{
    // Lookup sources and masters before the sets that read them.
    return {&ADOTableGrupe,
            &ADOTableUredjaji,
            &ADOColorTable,
            &ADOStoredProc1,
            &ADOTableMreza,
            &ADOTableMreza_Test,
            &ADOTableVrednosti_Test,
            &ADOTableReportValues,
            &ADOTableIzvestaji,
            &ADOTableKanali,
            &ADOStoredProc2,
            &ADOSelectValues,
            &ADOStoredProcNezavrseniRN,
            &ADOStoredProcZavrseniRN};
}

// Adds the sets that open only on demand, so Disconnect closes those too.
std::vector<TDataSet*> TDModule::All()
{
    std::vector<TDataSet*> all = OpenAtStart();
    all.insert(all.end(), {&ADOTableValues, &ADOTableRadniNalog, &ADOStoredProc_InsertMerenje, &ADODeletePrivremene,
                           &ADOArhiviraj, &ADOStoredProcZavrsiSveRN, &ADOStoredProcDodajRN});
    return all;
}

void TDModule::Connect(const QString& path, const ConnectOptions& options)
{
    // Connecting again first closes the previous file and all its sets.
    Disconnect();
    ADOConnection1.Open(path, options);
    // If any set fails to open, the sets already opened and the connection are closed, so the
    // failed Connect leaves nothing half open.
    try {
        for (TDataSet* set : OpenAtStart())
            set->Open();
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TDModule::Disconnect()
{
    for (TDataSet* set : All())
        set->Close();
    ADOConnection1.Close();
}

void TDModule::DeviceRowChanged()
{
    // The listener can fire while sets are opening or closing; without an open connection there is
    // nothing to query.
    if (!ADOTableMreza_Test.IsOpen() || !ADOConnection1.IsOpen())
        return;
    // Closed before the parameter changes so that the new device's rows are fetched on reopen; the
    // statement is prepared only once and reused afterwards.
    ADOStoredProc2.Close();
    ADOStoredProc2.SetParam(QStringLiteral("p_id_uredjaja"), ADOTableMreza_Test.Field(QStringLiteral("ID_Uredjaja")));
    if (!ADOStoredProc2.IsPrepared())
        ADOStoredProc2.Prepare();
    ADOStoredProc2.Open();
    if (ADOTableVrednosti_Test.IsOpen())
        ADOTableVrednosti_Test.Refresh();
}

}  // namespace tarvo
