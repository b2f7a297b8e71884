// Parameters of the LX410i single-input indicator with alarms in the controller's own index order,
// and the submenus of its parameter menu ("-" is a separator line and holds no parameters).
#include "tables/Tables.h"

namespace tarvo::tables {

// Describes the LX410i as six submenu captions, two of which are "-" separators, and 19 parameter
// entries, each tagged with a submenu index. Only the identification, configuration, alarm and
// measured-value submenus hold entries, so positions 1 and 4 never appear in the Group column.
const char* const LX410iGroups[6] = {"Identifikacija", "-", "Konfiguracija",
                                     "Alarm",          "-", "Izmerene vrednosti i statusi"};

namespace {

// The gaps at 1 and 4 skip the separator captions, so each value is still a direct index into
// LX410iGroups.
enum : int32_t { Identifikacija = 0, Konfiguracija = 2, Alarm = 3, Izmerene = 5 };

// A local list of ten captions, so SN has Max 9; the shared SensorChoices is not used here.
const char* const ChoicesSN[] = {"Termopar tip J", "Termopar tip K", "Termopar tip L",
                                 "Termopar tip R", "Termopar tip S", "Termopar tip B",
                                 "RTD Pt100",      "PTC KTY10",      "Linearni ulaz sa decimalnim prikazom",
                                 "Linearni ulaz",  nullptr};
// Shared by Ho and Lo, which both have Max 2 for the three captions.
const char* const ChoicesHo[] = {"Lecovan", "Nelecovan", "Iskljucen", nullptr};

}  // namespace

// The bound 19 must match the number of initializers. The scaling entries i1 to d2 come last yet
// belong to Konfiguracija, because the submenu is set by Group, not by position. SW and PV are the
// only Cyclic entries. VO is read-only but still carries a Max of 9999.
const ParamDesc LX410iParams[19] = {
    // Cyclic, Mnemonic, Writable, Group, ValueKind, Max, Min, Decimals, PanelCaption, Caption, Choices
    {0, "II", 0, Identifikacija, Hex, 0, 0, 0, "", "Tip uredjaja", nullptr},                           // 0
    {1, "SW", 0, Izmerene, Hex, 0, 0, 0, "", "Status uredjaja", nullptr},                              // 1
    {0, "VO", 0, Identifikacija, Num, 9999, 0, 0, "", "Verzija softvera", nullptr},                    // 2
    {1, "PV", 0, Izmerene, Num, 0, 0, 1, "", "Temperatura", nullptr},                                  // 3
    {0, "CD", 1, Konfiguracija, Num, 9999, -999, 0, "", "Kod za pristup parametrima", nullptr},        // 4
    {0, "SN", 1, Konfiguracija, Num, 9, 0, 0, "", "Tip sonde", ChoicesSN},                             // 5
    {0, "JC", 1, Konfiguracija, Num, 4, 0, 0, "", "Kompenzacija hladnog spoja", ColdJunctionChoices},  // 6
    {0, "LT", 1, Konfiguracija, Num, 2, 0, 0, "", "Tip linearnog ulaza", LinearInputChoices},          // 7
    {0, "FT", 1, Konfiguracija, Num, 7, 0, 0, "", "Ulazni filter", FilterChoices},                     // 8
    {0, "OF", 1, Konfiguracija, Num, 9999, -999, 2, "", "Ofset", nullptr},                             // 9
    {0, "OC", 1, Konfiguracija, Num, 1, 0, 0, "", "Tip izlaza", RelayChoices},                         // 10
    {0, "Ho", 1, Alarm, Num, 2, 0, 0, "", "Tip gornjeg alarma", ChoicesHo},                            // 11
    {0, "Lo", 1, Alarm, Num, 2, 0, 0, "", "Tip donjeg alarma", ChoicesHo},                             // 12
    {0, "HA", 1, Alarm, Num, 9999, -999, 0, "", "Hi Alarm", nullptr},                                  // 13
    {0, "LA", 1, Alarm, Num, 9999, -999, 0, "", "Lo Alarm", nullptr},                                  // 14
    {0, "i1", 1, Konfiguracija, Num, 9999, 0, 3, "", "SKALIRANJE ulaz1", nullptr},                     // 15
    {0, "i2", 1, Konfiguracija, Num, 9999, 0, 3, "", "SKALIRANJE ulaz2", nullptr},                     // 16
    {0, "d1", 1, Konfiguracija, Num, 9999, -999, 3, "", "SKALIRANJE prikaz1", nullptr},                // 17
    {0, "d2", 1, Konfiguracija, Num, 9999, -999, 3, "", "SKALIRANJE prikaz2", nullptr},                // 18
};

}  // namespace tarvo::tables
