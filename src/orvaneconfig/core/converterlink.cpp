// The configurator's socket to the converters: sends the n2c calls, reads and sorts the answers.
#include "converterlink.h"

#include "broadcasttargets.h"
#include "hostaddresses.h"
#include "n2cprotocol.h"
#include "n2ctrace.h"

using namespace N2CProtocol;

namespace {

// Datagrams are handled for this long at most before the event loop gets its turn, so that
// painting, input and timers wait no longer than that for a flood.
constexpr std::chrono::milliseconds readSlice(5);
constexpr int datagramRoom = 65536; // bytes: any UDP datagram fits

} // namespace

ConverterLink::ConverterLink(QObject *parent)
    : QObject(parent)
    , m_reading(
          this, readSlice, [this] { return readOne(); }, [this] { readDatagrams(); })
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &ConverterLink::readDatagrams);
}

void ConverterLink::sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    qCDebug(lcN2c) << "sendData" << bytes << address.toString() << port;
    // The first send binds the socket to 0.0.0.0 and a port of the system's choice. A failure
    // is only traced: the search just gets no answer.
    if (m_socket.state() == QAbstractSocket::UnconnectedState
        && !m_socket.bind(QHostAddress(QHostAddress::AnyIPv4)))
        qCDebug(lcN2c) << "bind failed:" << m_socket.errorString();
    if (m_socket.writeDatagram(bytes, address, port) < 0)
        qCDebug(lcN2c) << "writeDatagram failed:" << m_socket.errorString();
}

void ConverterLink::search()
{
    for (const QHostAddress &target : broadcastTargets())
        sendData(infoQuery, target, converterPort);
}

void ConverterLink::query(const QHostAddress &address)
{
    sendData(infoQuery, address, converterPort);
}

void ConverterLink::set(const QHostAddress &converter, int baud, const QString &pluginName)
{
    sendData(toDatagram(setRequest(baud, pluginName)), converter, converterPort);
}

void ConverterLink::uploadLog(const QHostAddress &converter)
{
    sendData(uploadLogRequest, converter, converterPort);
}

void ConverterLink::update(const QHostAddress &converter)
{
    sendData(updateRequest, converter, converterPort);
}

void ConverterLink::factory(const QHostAddress &converter)
{
    sendData(factoryRequest, converter, converterPort);
}

void ConverterLink::readDatagrams()
{
    // Reads until a read finds nothing: that read turns the read notification back on, also
    // when readyRead came for datagrams a queued call has read meanwhile (left off, the socket
    // would go deaf). After a slice of work the event loop gets its turn first.
    if (m_reading.run())
        emit drained();
}

bool ConverterLink::readOne()
{
    // With nothing waiting there is room for a datagram that comes before the read.
    const qint64 pending = m_socket.pendingDatagramSize();
    QByteArray datagram(pending < 0 ? datagramRoom : pending, Qt::Uninitialized);
    QHostAddress sender;
    const qint64 size = m_socket.readDatagram(datagram.data(), datagram.size(), &sender);
    if (size < 0)
        return false;
    if (size > 0)
        handleDatagram(datagram.left(size), sender);
    return true;
}

void ConverterLink::handleDatagram(const QByteArray &datagram, const QHostAddress &sender)
{
    qCDebug(lcN2c) << "onRecvData" << datagram;
    const Answer answer = readAnswer(datagram, sender);
    switch (answer.kind) {
    case Answer::Kind::Record:
        qCDebug(lcN2c) << answer.arg;
        emit converterAnswered(answer.uuid, answer.record);
        break;
    case Answer::Kind::Acknowledgement:
        emit acknowledged(answer.call, plainAddressText(sender));
        break;
    case Answer::Kind::NotAnAnswer:
        break;
    }
}
