// Editing ranges of the controller parameters: what the panel's editor offers and, by the same
// rules, what the simulated controller accepts. Each type's own rule is named in its record
// (TypeTable.cpp); the rules read other parameters' current values through a ParamValueOf.
#pragma once

#include "tables/TypeTable.h"

namespace tarvo {

// Decimals and position range [lo, hi] of one numeric parameter: the values lo / 10^decimals ..
// hi / 10^decimals. Limits taken from other parameters can cross (lo > hi): then no value is
// accepted and the editor refuses to open.
struct EditRange {
    int decimals;
    long long lo;
    long long hi;

    bool Empty() const { return lo > hi; }
};

// Row of the type's sensor range table for the current "SN" (clamped into the table), or null
// when the type has none.
const SensorRange* SensorRowOf(const DeviceTypeInfo& type, const ParamValueOf& valueOf);
// Decimals the controller shows parameter `index` with, special values resolved (0..3).
int ParamDecimals(const DeviceTypeInfo& type, int index, const ParamValueOf& valueOf);
// The editing range of a numeric parameter without choices: the table's Min and Max taken as
// positions (truncated, not scaled), then the type's own rule.
EditRange ParamEditRange(const DeviceTypeInfo& type, int index, const ParamValueOf& valueOf);
// Whether the controller takes `value` for a writable numeric parameter: a choice by its whole
// index in the list, a number once rounded to its decimals inside ParamEditRange.
bool AcceptsNumber(const DeviceTypeInfo& type, int index, double value, const ParamValueOf& valueOf);
// Editor positions of a scaled value (TruncCounts), kept far inside the range of long long (the
// editor cuts positions to sixteen bits anyway); a value that is not a number counts as 0.
long long EditCounts(double scaled);

// The types' own rules, named in their records.
namespace rules {
void KV(const DeviceTypeInfo&, const ParamDesc&, const ParamValueOf&, EditRange&);
void GR220(const DeviceTypeInfo&, const ParamDesc&, const ParamValueOf&, EditRange&);
void FP320(const DeviceTypeInfo&, const ParamDesc&, const ParamValueOf&, EditRange&);
void CQ50(const DeviceTypeInfo&, const ParamDesc&, const ParamValueOf&, EditRange&);
void GRRegulator(const DeviceTypeInfo&, const ParamDesc&, const ParamValueOf&, EditRange&);
}  // namespace rules

}  // namespace tarvo
