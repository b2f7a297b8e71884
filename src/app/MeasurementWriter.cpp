// Measurement logging: every minute a temporary row per recorded value; every "PeriodUpisa"
// minutes the archive step and a permanent row per recorded value.
#include <algorithm>
#include <optional>
#include <utility>

#include "app/MeasurementWriter.h"

#include "app/AppLog.h"
#include "app/TApplication.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "device/Operator.h"
#include "dialogs/Strings.h"

namespace tarvo {

namespace {

// The value written for a recorded parameter whose value is not available, with status 1.
constexpr float kNotAvailable = -199.9f;
// A recorded value counts as measured only if it was read within the last minute: a value
// that has not come from the controller for longer is not available, whatever the reason.
constexpr int64_t kFreshForMs = 60000;

}  // namespace

struct TMeasurementWriter::PassOutcome {
    std::string archiveError;               // Arhiviraj or DeletePrivremene failed
    bool failed = false;                    // the pass as a whole failed (nothing kept)
    std::vector<std::string> deviceErrors;  // one per device whose rows stopped early
};

TMeasurementWriter::TMeasurementWriter(TDModule& dm, std::function<QDateTime()> clock)
    : dm_(dm), clock_(std::move(clock))
{
}

bool TMeasurementWriter::CountMinute(int periodMinutes)
{
    if (++ticks_ < periodMinutes)
        return false;
    ticks_ = 0;
    return true;
}

void TMeasurementWriter::WritePass(const std::vector<DeviceValues>& devices, bool permanent)
{
    ReportPass(RunPass(devices, permanent));
}

void TMeasurementWriter::WriteDeviceValues(const DeviceValues& device)
{
    TStoredQuery& values = dm_.ADOSelectValues;
    TStoredQuery& insert = dm_.ADOStoredProc_InsertMerenje;
    values.Close();
    values.SetParam(QStringLiteral("id_uredjaja"), device.DbId());
    if (!values.IsPrepared())
        values.Prepare();
    values.Open();
    for (values.First(); !values.Eof(); values.Next()) {
        const int idValue = values.AsInt(QStringLiteral("ID_Value"));
        // A value the device has not reported lately (not read yet, never, or not for a
        // minute) is not available: it is written as for a silent device, never as measured.
        float value = kNotAvailable;
        int status = 1;
        if (device.Online()) {
            const std::string mnemonic = values.AsString(QStringLiteral("Mnemonik")).trimmed().toStdString();
            if (const std::optional<float> fresh = device.FreshValue(mnemonic, kFreshForMs)) {
                value = *fresh;
                status = 0;
            }
        }
        insert.SetParam(QStringLiteral("id_value"), idValue);
        insert.SetParam(QStringLiteral("value"), static_cast<double>(value));
        insert.SetParam(QStringLiteral("status"), status);
        insert.SetParam(QStringLiteral("privremen"), temporary_);
        if (!insert.IsPrepared())
            insert.Prepare();
        insert.ExecSQL();
    }
    values.Close();
}

void TMeasurementWriter::WriteAllDevices(const std::vector<DeviceValues>& devices,
                                         std::vector<std::string>& deviceErrors)
{
    for (const DeviceValues& device : devices) {
        try {
            WriteDeviceValues(device);
        } catch (const DbError& e) {
            // The rows written so far stay; the device's other rows wait for the next pass.
            deviceErrors.push_back(e.what());
        }
    }
}

TMeasurementWriter::PassOutcome TMeasurementWriter::RunPass(const std::vector<DeviceValues>& devices, bool permanent)
{
    PassOutcome outcome;
    temporary_ = !permanent;
    try {
        TWritePass pass(dm_);
        if (permanent) {
            try {
                dm_.ADOArhiviraj.ExecSQL();
                dm_.ADODeletePrivremene.ExecSQL();
            } catch (const std::exception& e) {
                outcome.archiveError = e.what();
                return outcome;  // rolled back: nothing archived, deleted or written
            }
        }
        WriteAllDevices(devices, outcome.deviceErrors);
        pass.Commit();
        lastRowWritten_ = clock_();
    } catch (const std::exception&) {
        outcome.failed = true;
    }
    return outcome;
}

void TMeasurementWriter::ReportPass(const PassOutcome& outcome)
{
    qCDebug(lcApp) << "write pass:"
                   << (outcome.failed                 ? "failed"
                       : outcome.archiveError.empty() ? "done"
                                                      : "archive failed")
                   << outcome.deviceErrors.size() << "device errors";
    // Shown once the pass's transaction has ended, so that no box holds the database.
    if (!outcome.archiveError.empty()) {
        ShowGeneralError(outcome.archiveError);
        return;
    }
    if (outcome.failed) {
        Op().Message(StrMsg(StrGreskaUpisaUBazu), std::string(), BoxIcon::Error);
        return;
    }
    // A database that fails every device says the same thing for each: once is enough.
    std::vector<std::string> shown;
    for (const std::string& text : outcome.deviceErrors) {
        if (std::find(shown.begin(), shown.end(), text) != shown.end())
            continue;
        shown.push_back(text);
        Op().Message(text, std::string(), BoxIcon::Warning);
    }
}

}  // namespace tarvo
