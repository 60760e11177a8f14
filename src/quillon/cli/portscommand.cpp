// The ports command: the serial ports listed with their adapters' descriptions.
#include "portscommand.h"

#include "lineoutput.h"
#include "visibletext.h"

#include <QJsonObject>
#include <QSerialPortInfo>

namespace {

// A USB identifier as lsusb writes it: four hexadecimal digits.
QString usbId(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

} // namespace

PortsCommand::PortsCommand(LineOutput &output)
    : Command(output)
{
}

void PortsCommand::declare(CommandLine &) { }

std::unique_ptr<Command> PortsCommand::make(CommandLine &, LineOutput &output)
{
    return std::make_unique<PortsCommand>(output);
}

void PortsCommand::start()
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    if (ports.isEmpty() && output().format() == LineOutput::Format::People)
        output().line(QStringLiteral("no serial ports"));
    for (const QSerialPortInfo &port : ports)
        print(port);
    succeed();
}

// What an adapter says of itself comes from its USB descriptors, which anyone can write: every
// text is printed as one line that nothing in it can act on.
void PortsCommand::print(const QSerialPortInfo &port)
{
    QJsonObject entry {{QStringLiteral("device"), port.systemLocation()},
                       {QStringLiteral("name"), port.portName()}};
    QStringList about;
    const auto add = [&entry, &about](const char *key, const QString &text, const QString &shown) {
        if (text.isEmpty())
            return;
        entry.insert(QLatin1String(key), text);
        about << shown;
    };
    add("description", port.description(), port.description());
    add("manufacturer", port.manufacturer(), port.manufacturer());
    if (port.hasVendorIdentifier() && port.hasProductIdentifier()) {
        const QString vendor = usbId(port.vendorIdentifier());
        const QString product = usbId(port.productIdentifier());
        entry.insert(QStringLiteral("vendorId"), vendor);
        entry.insert(QStringLiteral("productId"), product);
        about << QStringLiteral("USB %1:%2").arg(vendor, product);
    }
    add("serialNumber", port.serialNumber(),
        QStringLiteral("serial number %1").arg(port.serialNumber()));
    if (output().format() == LineOutput::Format::JsonLines) {
        output().json(entry);
        return;
    }
    const QString line = about.isEmpty()
        ? port.systemLocation()
        : port.systemLocation() + QLatin1String("  ") + about.join(QLatin1String(", "));
    output().line(oneLineText(line));
}
