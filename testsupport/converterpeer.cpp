// The simulated converter on a peer host, as the configurator's tests start and read it.
#include "converterpeer.h"

Converter::Converter(const QStringList &arguments, PeerHost host)
    : PeerProgram(CONVERTER, arguments, host)
{
}

bool Converter::ready() const
{
    return lines().contains("ready");
}

QList<Received> Converter::received() const
{
    QList<Received> datagrams;
    for (const QString &line : lines()) {
        const QStringList fields = line.split(' ');
        if (fields.value(0) == "recv" && fields.size() == 5)
            datagrams.append({fields[1], quint16(fields[2].toUInt()), fields[3],
                              QByteArray::fromHex(fields[4].toLatin1())});
    }
    return datagrams;
}
