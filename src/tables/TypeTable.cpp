/*
 * Holds the record of each of the thirteen controller types and the lookups over them. Each Types
 * row ties a model to its parameter table, group captions, sensor ranges, decimals rule and
 * editing rule, and TYPE_TABLES takes the row and caption counts from the arrays themselves. Rows
 * stand in DeviceKind order and each row's ID_Tip equals its position, so TypeOf indexes directly.
 * TypeByIdTip and TypeByModel scan the rows and return null when nothing matches. AllTypes hands
 * out pointers into the same static array.
 */
#include "tables/TypeTable.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "tables/EditRules.h"
#include "link/Codec.h"
#include "tables/Tables.h"

namespace tarvo {

// Rows store the Tables.h kind numbers in ValueKind, and the codec reads them with its own
// constants. If the two sets ever differ, the build stops here instead of values being decoded as
// the wrong kind.
static_assert(tables::Hex == KindHexWord && tables::Num == KindNumber && tables::Txt == KindText,
              "table rows and the codec must agree on value kinds");

namespace {

using namespace tables;

// Table entry of one type whose parameter table and group list are the arrays named Model##Params
// and Model##Groups; the counts come from the arrays themselves.
#define TYPE_TABLES(Model) \
    Model##Params, static_cast<int>(std::size(Model##Params)), Model##Groups, static_cast<int>(std::size(Model##Groups))

// Counts are taken from the arrays, so each record's SensorCount is 9 and follows the array if
// rows are added.
constexpr int kSensorCount = static_cast<int>(std::size(SensorRanges));
constexpr int kCQ50SensorCount = static_cast<int>(std::size(CQ50SensorRanges));

// Indexed by ID_Tip, the type number of the device table.
const DeviceTypeInfo Types[] = {
    {DeviceKind::LX410i,
     "TLX410i",
     "LX410i",
     "LX410i single-input indicator with alarms",
     0,
     1,
     {">4101", nullptr},
     6,
     TYPE_TABLES(LX410i),
     nullptr,
     0,
     DecimalsRule::Plain,
     nullptr,
     nullptr},
    {DeviceKind::KV710,
     "TKV710",
     "KV710",
     "KV710 temperature and humidity regulator",
     1,
     9,
     {">7101", nullptr},
     2,
     TYPE_TABLES(KV710),
     nullptr,
     0,
     DecimalsRule::Plain,
     nullptr,
     rules::KV},
    {DeviceKind::GR220,
     "TGR220",
     "GR220",
     "GR220 two-input, three-loop regulator with cycle timer",
     2,
     4,
     {">2201", nullptr},
     0,
     TYPE_TABLES(GR220),
     SensorRanges,
     kSensorCount,
     DecimalsRule::SensorTableFor3,
     nullptr,
     rules::GR220},
    {DeviceKind::FP320,
     "TFP320",
     "FP320",
     "FP320 programmer-regulator with two inputs",
     3,
     7,
     {">3201", nullptr},
     1,
     TYPE_TABLES(FP320),
     SensorRanges,
     kSensorCount,
     DecimalsRule::SensorTableFor3,
     nullptr,
     rules::FP320},
    {DeviceKind::CQ50,
     "TCQ50",
     "CQ50",
     "CQ50 eight-input measuring and alarm unit",
     4,
     8,
     {">5301", nullptr},
     3,
     TYPE_TABLES(CQ50),
     CQ50SensorRanges,
     kCQ50SensorCount,
     DecimalsRule::ParamForNonZero,
     "SH",
     rules::CQ50},
    {DeviceKind::GR310,
     "TGR310",
     "GR310",
     "GR310 programmable regulator",
     5,
     5,
     {">3101", nullptr},
     4,
     TYPE_TABLES(GR310),
     SensorRanges,
     kSensorCount,
     DecimalsRule::SensorTableFor3,
     nullptr,
     rules::GRRegulator},
    {DeviceKind::GR210,
     "TGR210",
     "GR210",
     "GR210 regulator",
     6,
     3,
     {">2101", nullptr},
     4,
     TYPE_TABLES(GR210),
     SensorRanges,
     kSensorCount,
     DecimalsRule::SensorTableFor3,
     nullptr,
     rules::GRRegulator},
    {DeviceKind::SVB,
     "TSVB",
     "SVB",
     "SVB eight-channel measuring unit",
     7,
     13,
     {">0601", nullptr},
     8,
     TYPE_TABLES(SVB),
     nullptr,
     0,
     DecimalsRule::ParamForNonZero,
     "DP",
     nullptr},
    // SVB16's front plate comes from its own picture file, not from the image list.
    {DeviceKind::SVB16,
     "TSVB16",
     "SVB16",
     "SVB16 sixteen-channel measuring unit",
     8,
     12,
     {">1601", nullptr},
     -1,
     TYPE_TABLES(SVB16),
     nullptr,
     0,
     DecimalsRule::ParamForMinus1,
     "DP",
     nullptr},
    {DeviceKind::HW600,
     "THW600",
     "HW600",
     "HW600 temperature and humidity indicator",
     9,
     10,
     {">0606", ">1606"},
     5,
     TYPE_TABLES(HW600),
     nullptr,
     0,
     DecimalsRule::Plain,
     nullptr,
     nullptr},
    {DeviceKind::RMV_Disp,
     "TRMV_Disp",
     "RMV_Disp",
     "RMV_Disp clock and message display",
     10,
     14,
     {">8606", nullptr},
     9,
     TYPE_TABLES(RMV_Disp),
     nullptr,
     0,
     DecimalsRule::Plain,
     nullptr,
     nullptr},
    {DeviceKind::GR310S,
     "TGR310S",
     "GR310S",
     "GR310S programmable regulator with servo output",
     11,
     6,
     {">3102", nullptr},
     4,
     TYPE_TABLES(GR310S),
     SensorRanges,
     kSensorCount,
     DecimalsRule::SensorTableFor3,
     nullptr,
     rules::GRRegulator},
    {DeviceKind::KV720,
     "TKV720",
     "KV720",
     "KV720 temperature and humidity regulator, four outputs",
     12,
     16,
     {">7201", nullptr},
     12,
     TYPE_TABLES(KV720),
     nullptr,
     0,
     DecimalsRule::Plain,
     nullptr,
     rules::KV},
};

#undef TYPE_TABLES

// Case-insensitive equality of a table's model name and a caller's text; e.g. "fp320" matches
// "FP320", while "FP32" fails on length alone.
bool SameIgnoringCase(const char* a, const std::string& b)
{
    // Lengths are compared first, so a[i] stays inside a for every i the loop reaches.
    if (std::strlen(a) != b.size())
        return false;
    // Characters pass through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    for (size_t i = 0; i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Linear scan in table order that returns the first row whose Mnemonic equals the text exactly,
// case included; e.g. "SN" in SVB gives 5 and "sn" gives -1.
int DeviceTypeInfo::IndexOf(const std::string& mnemonic) const
{
    for (int i = 0; i < ParamCount; ++i)
        if (mnemonic == Params[i].Mnemonic)
            return i;
    return -1;
}

// Exact comparison against each accepted code, with a null slot skipped. HW600 accepts ">0606" or
// ">1606"; every other type accepts only its first code.
bool DeviceTypeInfo::IsIdentity(const std::string& code) const
{
    for (const char* accepted : IdentCodes)
        if (accepted && code == accepted)
            return true;
    return false;
}

// Built on the first call and kept for the program's life; a function-local static is initialised
// once even when threads race. The pointers stay valid because Types has static storage.
const std::vector<const DeviceTypeInfo*>& AllTypes()
{
    static const std::vector<const DeviceTypeInfo*> all = [] {
        std::vector<const DeviceTypeInfo*> v;
        for (const DeviceTypeInfo& t : Types)
            v.push_back(&t);
        return v;
    }();
    return all;
}

// The kind must be one of the thirteen enumerators, since its value indexes Types directly.
const DeviceTypeInfo& TypeOf(DeviceKind kind)
{
    return Types[static_cast<int>(kind)];  // rows stand in kind order
}

// Searches the ID_Tip field instead of indexing, so any number outside 0..12 gives null.
const DeviceTypeInfo* TypeByIdTip(int idTip)
{
    for (const DeviceTypeInfo& t : Types)
        if (t.ID_Tip == idTip)
            return &t;
    return nullptr;
}

// Compares Model, not ClassName, so "FP320" is found and "TFP320" is not.
const DeviceTypeInfo* TypeByModel(const std::string& model)
{
    for (const DeviceTypeInfo& t : Types)
        if (SameIgnoringCase(t.Model, model))
            return &t;
    return nullptr;
}

}  // namespace tarvo
