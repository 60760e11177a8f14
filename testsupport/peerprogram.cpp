// Starts the simulated peers on a host of the isolated network and keeps what they print.

#include "peerprogram.h"

PeerProgram::PeerProgram(const QString &program, const QStringList &arguments, PeerHost host,
                         QProcess::ProcessChannelMode channels)
{
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines << QString::fromLatin1(m_process.readLine().trimmed());
    });
    m_process.setProcessChannelMode(channels);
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
