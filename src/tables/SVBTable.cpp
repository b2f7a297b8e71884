// Parameters of the SVB eight-channel measuring unit in the controller's own index order,
// and the submenus of its parameter menu ("-" is a separator line and holds no parameters).
#include "tables/Tables.h"

namespace tarvo::tables {

// The same six captions and separator positions as SVB16; the Group column indexes this array.
const char* const SVBGroups[6] = {
    "Identifikacija", "Konfiguracija", "-", "Offset", "-", "Izmerene vrednosti i statusi"};

namespace {

// Caption positions by name; 2 and 4 are separators and have no name.
enum : int32_t { Identifikacija = 0, Konfiguracija = 1, Offset = 3, Izmerene = 5 };

// Probe texts indexed by the value of "SN" (0 to 8, the row's Max), ended by a null. Position 7
// holds PTC, unlike the shared SensorChoices.
const char* const ChoicesSN[] = {"Termopar tip J", "Termopar tip K", "Termopar tip L", "Termopar tip R",
                                 "Termopar tip S", "Termopar tip B", "RTD Pt100",      "PTC",
                                 "Linearni ulaz",  nullptr};
// Display formats for "DP" 0 to 3. The chosen value also sets the decimals of every row whose
// Decimals is not 0.
const char* const ChoicesDP[] = {"FFFF.", "FFF.F", "FF.FF", "F.FFF", nullptr};

}  // namespace

// Rows are in controller index order, 26 in all. FT and DP stand at 6 and 7, the reverse of SVB16,
// so an index in one table does not name the same parameter in the other. This type's rule is
// ParamForNonZero with DP, so the 1 in the PV and OF rows is not used as written: any non-zero
// Decimals takes DP's value. For example, with DP = 2, 1PV and 1OF show two decimals, while rows
// with 0 stay whole numbers.
const ParamDesc SVBParams[26] = {
    // Cyclic, Mnemonic, Writable, Group, ValueKind, Max, Min, Decimals, PanelCaption, Caption, Choices
    {0, "II", 0, Identifikacija, Hex, 0, 0, 0, "", "Tip uredjaja", nullptr},         // 0
    {1, "SW", 0, Izmerene, Hex, 0, 0, 0, "", "Status uredjaja", nullptr},            // 1
    {1, "SI", 0, Izmerene, Hex, 0, 0, 0, "", "Status ulaza", nullptr},               // 2
    {1, "SS", 0, Izmerene, Hex, 0, 0, 0, "", "Dozvola ulaza", nullptr},              // 3
    {0, "VO", 0, Identifikacija, Num, 0, 0, 0, "", "Verzija softvera", nullptr},     // 4
    {0, "SN", 1, Konfiguracija, Num, 8, 0, 0, "", "Tip sonde", ChoicesSN},           // 5
    {0, "FT", 1, Konfiguracija, Num, 7, 0, 0, "", "Ulazni filter", FilterChoices},   // 6
    {0, "DP", 1, Konfiguracija, Num, 3, 0, 0, "", "Definicija prikaza", ChoicesDP},  // 7
    {0, "S1", 1, Konfiguracija, Num, 9999, -999, 0, "", "S1", nullptr},              // 8
    {0, "S2", 1, Konfiguracija, Num, 9999, -999, 0, "", "S2", nullptr},              // 9
    {1, "1PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 10
    {1, "2PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 11
    {1, "3PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 12
    {1, "4PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 13
    {1, "5PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 14
    {1, "6PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 15
    {1, "7PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 16
    {1, "8PV", 0, Izmerene, Num, 0, 0, 1, "", "Izmerena vrednost", nullptr},         // 17
    {0, "1OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 18
    {0, "2OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 19
    {0, "3OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 20
    {0, "4OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 21
    {0, "5OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 22
    {0, "6OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 23
    {0, "7OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 24
    {0, "8OF", 1, Offset, Num, 9999, -999, 1, "", "Offset merenja", nullptr},        // 25
};

}  // namespace tarvo::tables
