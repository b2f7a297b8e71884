/*
 * Collects the serial ports to offer: QSerialPortInfo's list, with each port followed by the links
 * under /dev/serial/by-id that resolve to the same device. While a lister installed through
 * SetPortLister is non-empty, it replaces this whole path.
 */
#include "dialogs/PortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

namespace tarvo {

namespace {

PortLister& Lister()
{
    static PortLister lister;
    return lister;
}

QString Describe(const SystemPort& port)
{
    QStringList parts;
    // Maker, product and serial number are trimmed and each kept only once: maker "M", product "M"
    // and serial "7" give "M, 7".
    for (const QString& part : {port.maker, port.product, port.serialNumber})
        if (!part.trimmed().isEmpty() && !parts.contains(part.trimmed()))
            parts << part.trimmed();
    return parts.join(QStringLiteral(", "));
}

}  // namespace

std::vector<PortEntry> PortEntries(const std::vector<SystemPort>& ports, const QString& byIdFolder)
{
    // The folder is read once, sorted by name. A missing folder gives an empty list, and then only
    // the plain port names are offered.
    const QFileInfoList links = QDir(byIdFolder).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    std::vector<PortEntry> entries;
    for (const SystemPort& port : ports) {
        const QString description = Describe(port);
        entries.push_back({port.name, description});
        const QString device = QFileInfo(port.location).canonicalFilePath();
        // A location that does not resolve cannot be matched against any link.
        if (device.isEmpty())
            continue;
        for (const QFileInfo& link : links) {
            if (!link.isSymLink() || link.canonicalFilePath() != device)
                continue;
            // A link entry names its target port after an arrow. It gives just the port name when
            // the system says nothing about the port.
            const QString about = description.isEmpty() ? port.name : description + QStringLiteral(" → ") + port.name;
            entries.push_back({link.absoluteFilePath(), about});
        }
    }
    return entries;
}

std::vector<SystemPort> SystemPorts()
{
    std::vector<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back(
            {info.portName(), info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber()});
    return ports;
}

std::vector<PortEntry> ListPorts()
{
    if (Lister())
        return Lister()();
    return PortEntries(SystemPorts(), QStringLiteral("/dev/serial/by-id"));
}

void SetPortLister(PortLister lister) { Lister() = std::move(lister); }

}  // namespace tarvo
