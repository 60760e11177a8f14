// The device finder's channel and its reader thread end with the finder.
#include "clientskt.h"
#include "devicefinder.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {
const QHostAddress loopback(QHostAddress::LocalHost);
}

class TestDeviceFinder : public QObject
{
    Q_OBJECT

private slots:
    void channelGoesWithTheFinder();
};

// The window, and its finder, go after the event loop has ended, when a deferred delete would
// never run: the channel and its reader thread would outlive them into the program's exit.
void TestDeviceFinder::channelGoesWithTheFinder()
{
    auto finder = std::make_unique<DeviceFinder>();
    QUdpSocket &socket = finder->channel()->broadcastSocket;
    // Bound as the system binds it at the first broadcast; a reader thread takes it.
    QVERIFY2(socket.bind(loopback, 0, QAbstractSocket::DontShareAddress),
             qPrintable(socket.errorString()));
    const quint16 port = socket.localPort();
    const QPointer<ClientSktUdp> channel = finder->channel();

    finder.reset();
    QVERIFY(channel.isNull());
    // No descriptor of the socket is left open, neither the channel's nor its reader's.
    QUdpSocket again;
    QVERIFY2(again.bind(loopback, port, QAbstractSocket::DontShareAddress),
             qPrintable(again.errorString()));
}

QTEST_GUILESS_MAIN(TestDeviceFinder)
#include "tst_devicefinder.moc"
