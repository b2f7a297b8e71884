/*
 * Each query looks into the device's fields at call time, so results follow every later store; a
 * mnemonic missing from a map gives no value.
 */
#include "device/DeviceValues.h"

#include "device/DeviceCore.h"

namespace tarvo {

int DeviceValues::DbId() const { return device_->DbDeviceId; }

bool DeviceValues::Online() const { return device_->State == DeviceCore::StateOnline; }

std::optional<float> DeviceValues::Value(const std::string& mnemonic) const
{
    const auto found = device_->ValueByMnemonic.find(mnemonic);
    if (found == device_->ValueByMnemonic.end())
        return std::nullopt;
    return found->second;
}

std::optional<int64_t> DeviceValues::ReadAt(const std::string& mnemonic) const
{
    const auto found = device_->ReadAtByMnemonic.find(mnemonic);
    if (found == device_->ReadAtByMnemonic.end())
        return std::nullopt;
    return found->second;
}

std::optional<float> DeviceValues::FreshValue(const std::string& mnemonic, int64_t maxAgeMs) const
{
    const std::optional<float> value = Value(mnemonic);
    const std::optional<int64_t> readAt = ReadAt(mnemonic);
    // The age is the clock now minus the read time: with maxAgeMs 1000, a number read 1000 ms ago
    // is still fresh, but one read 1001 ms ago is not.
    if (!value || !readAt || ValueClockMs() - *readAt > maxAgeMs)
        return std::nullopt;
    return value;
}

}  // namespace tarvo
