// A device's endpoint and transport as the command line names them.
#include "endpointargument.h"

#include "commandline.h"

// Splits the text at its last colon and accepts only an IPv4 address with a port other than 0.
// With a defaultPort of -1 an address alone is refused before it is parsed. Use out only when the
// result is true.
bool parseEndpointArgument(const QString &text, int defaultPort, CommandLine &line, Endpoint &out)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const bool portGiven = colon >= 0;
    const QString address = portGiven ? text.left(colon) : text;
    const QString port = portGiven ? text.mid(colon + 1) : QString::number(defaultPort);
    if ((portGiven || defaultPort >= 0) && parseEndpoint(address, port, out)
        && out.address.protocol() == QAbstractSocket::IPv4Protocol && out.port != 0)
        return true;
    line.setError(
        QStringLiteral("\"%1\" is not a device's IPv4 address and port (ADDRESS:PORT)").arg(text));
    return false;
}

void declareTransport(CommandLine &line)
{
    line.addOption({QStringLiteral("tcp"), QStringLiteral("Connect by TCP (the default).")});
    line.addOption({QStringLiteral("udp"), QStringLiteral("Send datagrams by UDP.")});
}

bool readTransport(CommandLine &line, bool &tcp)
{
    // Only --udp decides, so tcp is written even when both options were given and the result is
    // false.
    tcp = !line.isSet(QStringLiteral("udp"));
    return line.atMostOneOf({QStringLiteral("tcp"), QStringLiteral("udp")});
}
