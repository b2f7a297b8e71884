// The thirteen controller types: their numbers, identification codes, parameter tables, group
// captions and the choice lists and sensor ranges they share. Static data, written once and
// used by the program, the database tool and the simulated bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/ParamDesc.h"

namespace tarvo {

// The thirteen controller types; the value is the type number of the device table (ID_Tip).
enum class DeviceKind {
    LX410i = 0,
    KV710 = 1,
    GR220 = 2,
    FP320 = 3,
    CQ50 = 4,
    GR310 = 5,
    GR210 = 6,
    SVB = 7,
    SVB16 = 8,
    HW600 = 9,
    RMV_Disp = 10,
    GR310S = 11,
    KV720 = 12,
};

// Where a parameter's decimals come from when its Decimals field has a special meaning.
enum class DecimalsRule {
    Plain,            // Decimals as given
    SensorTableFor3,  // 3: the sensor range table row of "SN"
    ParamForNonZero,  // not 0: the value of the display-definition parameter
    ParamForMinus1,   // -1: the value of the display-definition parameter
};

struct EditRange;
struct DeviceTypeInfo;
// Values of a device's other parameters by mnemonic, as the editing rules read them.
using ParamValueOf = std::function<double(const char* mnemonic)>;
// A type's own editing-range rule: adjusts the range the table gives for one parameter.
using EditRule = void (*)(const DeviceTypeInfo& type, const ParamDesc& desc, const ParamValueOf& valueOf,
                          EditRange& range);

// Range of a measuring input in display counts (decimal point ignored) and the decimals the
// controller shows for that sensor.
struct SensorRange {
    int Max;
    int Min;
    int Decimals;
};

// One record per type. The widget-free parts live here and beside it: the parameter table
// (tables/<Model>Table.cpp), the editing rules (tables/EditRules.h) and the plate layout
// (tables/PlateLayout.h, found by Model). The panel class comes from CreateDevicePanel
// (devices/DevicePanels.cpp) and the simulator's behaviour from MakeModel (tools/sim), both
// keyed by Kind; a type missing there gets the generic panel and a plain simulated indicator.
struct DeviceTypeInfo {
    DeviceKind Kind;
    const char* ClassName;      // "TFP320"
    const char* Model;          // "FP320"
    const char* Description;    // "FP320 programmer-regulator with two inputs"
    int ID_Tip;                 // type number in the device table of the database
    int TypeId;                 // number the panel keeps in its TypeId field
    const char* IdentCodes[2];  // value texts of "II" the type accepts (second may be null)
    int Picture;                // front-plate picture index (-1: picture file)
    const ParamDesc* Params;
    int ParamCount;
    const char* const* GroupCaptions;  // "-" is a menu separator
    int GroupCount;
    const SensorRange* Sensors;  // indexed by the value of "SN"; null when the type has none
    int SensorCount;
    DecimalsRule Decimals;      // how the special Decimals values resolve
    const char* DecimalsParam;  // "SH" or "DP" for the rules that read a parameter
    EditRule RangeRule;         // null: the table's limits

    const ParamDesc& Param(int i) const { return Params[i]; }
    // Index of the parameter with this mnemonic, or -1.
    int IndexOf(const std::string& mnemonic) const;
    bool IsIdentity(const std::string& code) const;
};

// All thirteen types in type-table order (LX410i, KV710, GR220, FP320, CQ50, GR310, GR210,
// SVB, SVB16, HW600, RMV_Disp, GR310S, KV720).
const std::vector<const DeviceTypeInfo*>& AllTypes();
// The record of a kind.
const DeviceTypeInfo& TypeOf(DeviceKind kind);
// The type of a device-table type number (ID_Tip 0..12), or null.
const DeviceTypeInfo* TypeByIdTip(int idTip);
// The type of a model name ("FP320", case-insensitive), or null.
const DeviceTypeInfo* TypeByModel(const std::string& model);

// The three-row table of the base panel ("II", "SW", "VO").
extern const ParamDesc BaseParams[3];

// Choice lists shared by several tables (null-terminated).
extern const char* const FilterChoices[];
extern const char* const ColdJunctionChoices[];
extern const char* const SensorChoices[];
extern const char* const LinearInputChoices[];
extern const char* const AlarmTypeChoices[];
extern const char* const RelayChoices[];
extern const char* const ProgramEndChoices[];

// Sensor range table shared by FP320, GR220, GR310, GR210 and GR310S; and CQ50's own.
extern const SensorRange SensorRanges[9];
extern const SensorRange CQ50SensorRanges[9];

}  // namespace tarvo
