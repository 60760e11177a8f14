// Any run of datagrams reaching a workbench page's broadcast channel (each input byte run is
// "length, bytes", up to 32 datagrams), sent from a local socket: nothing crashes, every datagram
// is counted and logged once, and an address is listed once, only after an answer that starts
// with 0xEF.
#include "clientform.h"
#include "clientskt.h"
#include "fuzzapplication.h"
#include "fuzzcheck.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <cstdint>

namespace {

constexpr int maxDatagrams = 32;
constexpr uchar deviceAnswer = 0xEF;

// Made once: the page, a broadcast channel wired to it as the page wires its own, and the
// socket that plays the devices.
ClientForm *page = nullptr;
ClientSktUdp *channel = nullptr;
QUdpSocket *devices = nullptr;
QComboBox *addressBox = nullptr;
int datagramsSeen = 0;

void wireLikeThePage()
{
    QObject::connect(channel, SIGNAL(newRecvData(QString, quint16, const char *, qint32)), page,
                     SLOT(newRecvData2(QString, quint16, const char *, qint32)));
    QObject::connect(channel, SIGNAL(dumpbin(QString, const char *, quint32)), page,
                     SIGNAL(output(QString, const char *, quint32)));
    QObject::connect(channel, SIGNAL(countRecv(qint32)), page, SLOT(countRecv(qint32)));
    QObject::connect(channel, &ClientSkt::countRecv, [] { ++datagramsSeen; });
}

QList<QByteArray> datagramsOf(const uint8_t *data, size_t size)
{
    QList<QByteArray> datagrams;
    size_t at = 0;
    while (at < size && datagrams.size() < maxDatagrams) {
        const size_t declared = data[at];
        ++at;
        const size_t length = qMin(declared, size - at);
        datagrams.append(QByteArray(reinterpret_cast<const char *>(data) + at, int(length)));
        at += length;
    }
    return datagrams;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startApplication(argc, argv); // everything below lives as long as the process too
    page = new ClientForm;
    require(page->init(), "the page initialises");
    // No search at start: the run stays on the loopback interface.
    QCoreApplication::removePostedEvents(page, QEvent::MetaCall);
    addressBox = page->findChild<QComboBox *>(QStringLiteral("cmbAddr"));
    channel = new ClientSktUdp;
    devices = new QUdpSocket;
    require(addressBox && channel->broadcastSocket.bind(QHostAddress::LocalHost, 0)
                && devices->bind(QHostAddress::LocalHost, 0),
            "the sockets bind on loopback");
    wireLikeThePage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    addressBox->clear();
    datagramsSeen = 0;
    const QList<QByteArray> datagrams = datagramsOf(data, size);
    bool answered = false;
    for (const QByteArray &datagram : datagrams) {
        devices->writeDatagram(datagram, QHostAddress::LocalHost,
                               channel->broadcastSocket.localPort());
        answered = answered || (!datagram.isEmpty() && uchar(datagram.at(0)) == deviceAnswer);
    }
    QElapsedTimer waited;
    waited.start();
    while (datagramsSeen < datagrams.size() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    require(datagramsSeen == datagrams.size(), "every datagram is received once");
    require(addressBox->count() == (answered ? 1 : 0), "an answering address is listed once");
    require(!answered || addressBox->itemText(0) == QLatin1String("127.0.0.1"),
            "the listed address is the sender's");
    return 0;
}
