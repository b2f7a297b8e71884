/*
 * Turns port names and speed indexes into a device path and baud rate. It opens the serial line
 * into the process-wide PortSlot and records why an open failed. PortSlot runs each line operation
 * under its mutex, so Replace waits out a read in progress before closing the old line. Installed
 * is an atomic that the thread reads without the lock, and it becomes true only after the line is
 * stored.
 */
#include "link/Port.h"

#include <cctype>

#include "link/LinkLog.h"
#include "link/SerialPort.h"
#include "link/TtyBaud.h"

namespace tarvo {

const int BaudTable[8] = {1200, 2400, 4800, 9600, 14400, 19200, 28800, 57600};

std::string PortName = "COM1";
int SpeedIndex = 3;

namespace {

std::mutex errorMutex;
std::string lastError;

void SetPortError(const std::string& text)
{
    std::lock_guard lock(errorMutex);
    lastError = text;
}

}  // namespace

int BaudForIndex(int index)
{
    // Any index outside 0..7 falls back to 3, which is 9600.
    if (index < 0 || index > 7)
        index = 3;
    return BaudTable[index];
}

std::string DevicePathForPortName(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    // "COM3" gives "/dev/ttyS2". "COM0" and "COMX" fall through to "/dev/COM0". At most four
    // digits keeps stoi within int.
    if (name.size() > 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
        std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
        std::toupper(static_cast<unsigned char>(name[2])) == 'M') {
        const std::string digits = name.substr(3);
        bool allDigits = digits.size() <= 4;
        for (char c : digits)
            allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        if (allDigits && std::stoi(digits) >= 1)
            return "/dev/ttyS" + std::to_string(std::stoi(digits) - 1);
    }
    return "/dev/" + name;
}

int OpenPort()
{
    const std::string path = DevicePathForPortName(PortName);
    const int baud = BaudForIndex(SpeedIndex);
    bool ok = false;
    std::string error;
    // The lambda runs under the slot's lock after the old line is freed. A line that failed to
    // open is still installed, and ok and error carry its result out.
    PortHandle().Replace([&] {
        auto line = std::make_unique<SerialLine>(path, baud);
        ok = line->IsOpen();
        error = ok ? std::string() : path + ": " + line->Error();
        return line;
    });
    SetPortError(error);
    TARVO_LINK_LOG(ok ? "port " + path + " opened at " + std::to_string(baud) + " baud"
                      : "port " + PortName + " cannot be opened: " + error);
    return ok ? 0 : 1;
}

int ReopenPort()
{
    // OpenPort already closes the port in place first; a failed line has nothing to close.
    TARVO_LINK_LOG("reopening port " + PortName);
    return OpenPort();
}

std::string PortError()
{
    std::lock_guard lock(errorMutex);
    return lastError;
}

void PortSlot::Replace(const std::function<std::unique_ptr<ByteLine>()>& open)
{
    std::lock_guard lock(mutex_);
    // The old port is freed before open runs, and Installed reads false meanwhile.
    line_.reset();
    installed_ = false;
    line_ = open();
    installed_ = line_ != nullptr;
}

void PortSlot::Install(std::unique_ptr<ByteLine> line)
{
    std::lock_guard lock(mutex_);
    line_ = std::move(line);
    installed_ = line_ != nullptr;
}

void PortSlot::Clear()
{
    TARVO_LINK_LOG("port closed");
    Install(nullptr);
}

int PortSlot::LineBaud() const
{
    std::lock_guard lock(mutex_);
    // Only a SerialLine has a terminal to ask; any other line gives 0.
    const auto* serial = dynamic_cast<const SerialLine*>(line_.get());
    return serial && serial->IsOpen() ? TtyBaud(serial->Fd()) : 0;
}

void PortSlot::Purge(bool tx, bool rx)
{
    std::lock_guard lock(mutex_);
    if (line_)
        line_->Purge(tx, rx);
}

bool PortSlot::Write(const uint8_t* data, size_t n)
{
    std::lock_guard lock(mutex_);
    return line_ && line_->Write(data, n);
}

size_t PortSlot::Read(uint8_t* buf, size_t n)
{
    std::lock_guard lock(mutex_);
    return line_ ? line_->Read(buf, n) : 0;
}

PortSlot& PortHandle()
{
    // Built on the first call and shared by OpenPort and the communication thread.
    static PortSlot slot;
    return slot;
}

}  // namespace tarvo
