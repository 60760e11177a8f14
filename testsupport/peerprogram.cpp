// Starts the simulated peers on a host of the isolated network and keeps what they print.

#include "peerprogram.h"

PeerProgram::PeerProgram(const QString &program, const QStringList &arguments, PeerHost host)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines << QString::fromLatin1(m_process.readLine().trimmed());
    });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString where = host == PeerHost::First ? "--peer"
        : host == PeerHost::Second                ? "--peer2"
                                                  : "--routed-peer";
    // On the peer host the program runs only once it is clear that it is inside tools/isolated.
    m_process.start(QStringLiteral(ISOLATED_TOOL),
                    QStringList {where, QStringLiteral(ISOLATED_ONLY), program} + arguments);
}

PeerProgram::~PeerProgram()
{
    m_process.kill();
    m_process.waitForFinished();
}

MusicDevice::MusicDevice(quint16 tcpPort, quint16 udpPort, const QStringList &options,
                         PeerHost host)
    : PeerProgram(QStringLiteral(MUSIC_DEVICE),
                  QStringList {"--tcp", QString::number(tcpPort), "--udp", QString::number(udpPort)}
                      + options,
                  host)
    , m_tcpPort(tcpPort)
    , m_udpPort(udpPort)
{
}

bool MusicDevice::ready() const
{
    return lines().contains(QStringLiteral("ready tcp %1 udp %2").arg(m_tcpPort).arg(m_udpPort));
}

QString MusicDevice::senderOf(const char *kind, const QByteArray &bytes) const
{
    for (const QString &line : lines()) {
        const QStringList fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == kind && fields[2] == bytes.toHex())
            return fields[1];
    }
    return {};
}

bool hasPeerHost()
{
    return qEnvironmentVariableIsSet("ISOLATED_PEER_PID");
}

const char isolatedOnly[] = "broadcasts and the peer host need the isolated network: run the "
                            "test through tools/isolated (make test does)";

bool hasSecondCard()
{
    return qEnvironmentVariableIsSet("ISOLATED_PEER2_PID");
}

const char secondCardOnly[] = "needs a second card: runs inside tools/isolated --cards 2 (the "
                              "*_twocards tests do)";

bool hasRoutedPeer()
{
    return qEnvironmentVariableIsSet("ISOLATED_ROUTED_PID");
}

const char routedOnly[] = "needs a host behind a router: runs inside tools/isolated --routed (the "
                          "*_routed tests do)";
