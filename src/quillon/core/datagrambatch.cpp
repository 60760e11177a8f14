// Taking a run of waiting datagrams off a UDP socket with one system call.
#include "datagrambatch.h"

#include "trace.h"

#include <QNetworkInterface>

#include <netinet/in.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int bufferSize = 65536; // above the largest UDP payload, so nothing is cut
// A datagram at least this large keeps the buffer it came in, which is replaced; a smaller one
// is copied out, so that a queue of small datagrams does not hold a large buffer each.
constexpr int handOverSize = bufferSize / 2;

// As QUdpSocket reads a sender: IPv6 with its scope as the card's name, IPv4 as it is.
void senderFrom(const sockaddr_storage &from, QHostAddress &address, quint16 &port)
{
    if (from.ss_family == AF_INET6) {
        const auto &in6 = reinterpret_cast<const sockaddr_in6 &>(from);
        Q_IPV6ADDR bytes;
        std::memcpy(&bytes, &in6.sin6_addr, sizeof bytes);
        address.setAddress(bytes);
        if (in6.sin6_scope_id)
            address.setScopeId(
                QNetworkInterface::interfaceNameFromIndex(static_cast<int>(in6.sin6_scope_id)));
        port = ntohs(in6.sin6_port);
    } else if (from.ss_family == AF_INET) {
        const auto &in4 = reinterpret_cast<const sockaddr_in &>(from);
        address.setAddress(ntohl(in4.sin_addr.s_addr));
        port = ntohs(in4.sin_port);
    }
}

} // namespace

DatagramBatch::DatagramBatch(int descriptor)
    : m_descriptor(descriptor)
{
    for (QByteArray &buffer : m_buffers)
        buffer.resize(bufferSize);
}

DatagramBatch::Outcome DatagramBatch::take(std::vector<DatagramReader::Datagram> &taken)
{
    std::array<mmsghdr, runLength> messages {};
    std::array<iovec, runLength> pieces {};
    for (int i = 0; i < runLength; ++i) {
        pieces[i] = {m_buffers[i].data(), static_cast<size_t>(bufferSize)};
        messages[i].msg_hdr.msg_iov = &pieces[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_name = &m_senders[i];
        messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
    }
    int got = -1;
    do
        got = ::recvmmsg(m_descriptor, messages.data(), runLength, MSG_DONTWAIT, nullptr);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Outcome::Drained;
        qCDebug(lcChannel) << "reader could not read the socket:" << std::strerror(errno);
        return Outcome::Failed;
    }
    for (int i = 0; i < got; ++i)
        taken.push_back(datagramAt(i, static_cast<int>(messages[i].msg_len)));
    return got == runLength ? Outcome::Taken : Outcome::Drained;
}

DatagramReader::Datagram DatagramBatch::datagramAt(int index, int length)
{
    DatagramReader::Datagram datagram;
    QByteArray &buffer = m_buffers[index];
    if (length >= handOverSize) {
        datagram.data = std::exchange(buffer, QByteArray(bufferSize, Qt::Uninitialized));
        datagram.data.truncate(length);
    } else {
        datagram.data = QByteArray(buffer.constData(), length);
    }
    senderFrom(m_senders[index], datagram.sender, datagram.senderPort);
    return datagram;
}
