// A read-only view of what one device has reported: its state, each number by mnemonic and
// when it was read. Consumers that only read (the measurement writer) take this view instead of
// the protocol fields of DeviceCore, so they cannot change them or depend on how they are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

class DeviceCore;

class DeviceValues {
public:
    // The view reads the device live: it must not outlive it.
    explicit DeviceValues(const DeviceCore& device) : device_(&device) {}

    // The device's row in the database ("ID_Uredjaja").
    int DbId() const;
    // True while the device answers in its working state (Online).
    bool Online() const;
    // The number last stored under `mnemonic`; none for text values and values never read.
    std::optional<float> Value(const std::string& mnemonic) const;
    // When that number was read (ValueClockMs); none when it never was.
    std::optional<int64_t> ReadAt(const std::string& mnemonic) const;
    // The number when it was read within the last `maxAgeMs` (ValueClockMs), else none.
    std::optional<float> FreshValue(const std::string& mnemonic, int64_t maxAgeMs) const;

private:
    const DeviceCore* device_;
};

}  // namespace tarvo
