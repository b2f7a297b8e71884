// The serial ports the options dialog offers: the computer's ports by name, with what the
// system says about each (maker, product, serial number of a USB adapter), and for a port
// with a stable name under /dev/serial/by-id that name too, which stays the same when the
// adapter is plugged into another socket and its ttyUSB number changes.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tarvo {

struct PortEntry {
    QString name;         // what "CommPort" stores: "ttyS0", "ttyUSB0" or a /dev/serial/by-id path
    QString description;  // empty when the system says nothing
};

// A port as the system lists it.
struct SystemPort {
    QString name;      // "ttyUSB0"
    QString location;  // "/dev/ttyUSB0"
    QString product;
    QString maker;
    QString serialNumber;
};

// Each port, followed by its stable names from `byIdFolder` (links to the port's device), in
// the system's order.
std::vector<PortEntry> PortEntries(const std::vector<SystemPort>& ports, const QString& byIdFolder);
// The computer's ports (QSerialPortInfo).
std::vector<SystemPort> SystemPorts();

using PortLister = std::function<std::vector<PortEntry>()>;
// The ports to offer: the installed lister's, else the computer's with /dev/serial/by-id.
std::vector<PortEntry> ListPorts();
// Installs a lister (tests); an empty one restores the system's list.
void SetPortLister(PortLister lister);

}  // namespace tarvo
