/*
 * Starts a program on the peer host through the isolation tool and collects its standard output
 * line by line; the music device's questions are answered by searching those lines. They arrive
 * only while events are processed, so a test has to let its event loop run until the line it needs
 * is there.
 */
#include "peerprogram.h"

PeerProgram::PeerProgram(const QString &program, const QStringList &arguments)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines << QString::fromLatin1(m_process.readLine().trimmed());
    });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(ISOLATED_TOOL), QStringList {"--peer", program} + arguments);
}

PeerProgram::~PeerProgram()
{
    // Waited for here, while m_lines still exists for output read during the wait.
    m_process.kill();
    m_process.waitForFinished();
}

MusicDevice::MusicDevice(quint16 tcpPort, quint16 udpPort, const QStringList &options)
    : PeerProgram(QStringLiteral(MUSIC_DEVICE),
                  QStringList {"--tcp", QString::number(tcpPort), "--udp", QString::number(udpPort)}
                      + options)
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
    // A matching line reads kind, sender, bytes in lower-case hex: cf 00 cf is looked up as
    // "cf00cf". The earliest match wins when the same bytes came twice.
    for (const QString &line : lines()) {
        const QStringList fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == kind && fields[2] == bytes.toHex())
            return fields[1];
    }
    return {};
}

bool inIsolatedNetwork()
{
    // Only the variable's presence counts, not its value.
    return qEnvironmentVariableIsSet("ISOLATED_PEER_PID");
}

const char isolatedOnly[] = "broadcasts and the peer host need the isolated network: run the "
                            "test through tools/isolated (make test does)";
