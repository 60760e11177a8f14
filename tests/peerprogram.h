#pragma once

#include <QProcess>
#include <QStringList>

// A simulated peer on the other host of the isolated network (tools/isolated --peer), running
// while this object lives; keeps every line the program prints.
class PeerProgram
{
public:
    PeerProgram(const QString &program, const QStringList &arguments);
    ~PeerProgram();
    PeerProgram(const PeerProgram &) = delete;
    PeerProgram &operator=(const PeerProgram &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};

// The simulated music device (tests/musicdevice) on the peer host, listening on these ports;
// options as its command line takes them.
class MusicDevice : public PeerProgram
{
public:
    MusicDevice(quint16 tcpPort, quint16 udpPort, const QStringList &options);

    bool ready() const;
    // Where the device got exactly these bytes from ("ip:port"), by "tcp" or "udp"; empty while
    // it has not got them.
    QString senderOf(const char *kind, const QByteArray &bytes) const;

private:
    const quint16 m_tcpPort;
    const quint16 m_udpPort;
};

// Tests that broadcast or talk to the peer host run only inside tools/isolated.
bool inIsolatedNetwork();
extern const char isolatedOnly[];
