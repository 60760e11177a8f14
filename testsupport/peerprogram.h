#pragma once

#include <QProcess>
#include <QStringList>

// The hosts at the other ends of the isolated network's cables: the peer behind the card with
// the default route (tools/isolated --peer), the one behind the second card of
// tools/isolated --cards 2 (--peer2), and the one the peer routes to in tools/isolated --routed
// (--routed-peer).
enum class PeerHost { First, Second, Routed };

// A simulated peer on a host of the isolated network, running while this object lives; keeps
// every line the program prints. It runs through testsupport/isolatedonly, which refuses to
// start it on a host with addresses outside the isolated network.
class PeerProgram
{
public:
    // Its standard error goes to the test's, or with MergedChannels among its lines.
    PeerProgram(const QString &program, const QStringList &arguments,
                PeerHost host = PeerHost::First,
                QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);
    ~PeerProgram();
    PeerProgram(const PeerProgram &) = delete;
    PeerProgram &operator=(const PeerProgram &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};

// Whether this runs inside tools/isolated, with its peer host: tests that broadcast or talk to the
// peer host run only there.
bool hasPeerHost();
extern const char isolatedOnly[];
// Tests of a machine with two cards run only inside tools/isolated --cards 2.
bool hasSecondCard();
extern const char secondCardOnly[];
// Tests of a converter behind a router run only inside tools/isolated --routed.
bool hasRoutedPeer();
extern const char routedOnly[];
