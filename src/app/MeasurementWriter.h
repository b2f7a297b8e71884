// The measurement writer: every minute a temporary row per recorded value, every "PeriodUpisa"
// minutes the archive step and a permanent row per recorded value. It sees the devices only
// through their read-only views (state, number by mnemonic, when it was read).
#pragma once

#include <QDateTime>
#include <functional>
#include <string>
#include <vector>

#include "device/DeviceValues.h"

namespace tarvo {

class TDModule;

class TMeasurementWriter {
public:
    // clock: the moment a committed pass is stamped with.
    TMeasurementWriter(TDModule& dm, std::function<QDateTime()> clock);

    // Counts one minute of the permanent period; true when the period is complete (the count
    // then starts again).
    bool CountMinute(int periodMinutes);
    // One pass over every device in one transaction (permanent: archived first), then the
    // operator told what failed, once the transaction has ended.
    void WritePass(const std::vector<DeviceValues>& devices, bool permanent);

    // Minutes counted towards the next permanent pass.
    int Ticks() const { return ticks_; }
    // True when the last pass wrote temporary rows.
    bool Temporary() const { return temporary_; }
    // When the last measurement rows were committed (null: never).
    QDateTime LastRowWritten() const { return lastRowWritten_; }

private:
    struct PassOutcome;
    PassOutcome RunPass(const std::vector<DeviceValues>& devices, bool permanent);
    void WriteAllDevices(const std::vector<DeviceValues>& devices, std::vector<std::string>& deviceErrors);
    void WriteDeviceValues(const DeviceValues& device);
    void ReportPass(const PassOutcome& outcome);

    TDModule& dm_;
    std::function<QDateTime()> clock_;
    int ticks_ = 0;
    bool temporary_ = false;
    QDateTime lastRowWritten_;
};

}  // namespace tarvo
