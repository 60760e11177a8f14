// Hands what the channels send and receive to the capture file's thread, which writes it.
#include "capturewriter.h"

#include "trace.h"

#include <utility>

namespace {

constexpr qint64 itemOverhead = 160; // bytes an item costs beyond its payload

} // namespace

qint64 CaptureSink::cost(const Item &item)
{
    return itemOverhead + item.bytes.size() + item.place.path.size() * qint64(sizeof(QChar));
}

QString CaptureSink::pathIn(const Item &item)
{
    return item.place.fileFor(item.time.date());
}

const LossEpisode::Wording &CaptureSink::wording()
{
    static const LossEpisode::Wording capture {
        QStringLiteral("capture file"), QStringLiteral("packet"), QStringLiteral("packets"),
        QStringLiteral("packets come faster than they can be written")};
    return capture;
}

// Each packet is settled at once, as the capture file flushes every packet.
void CaptureSink::write(const Item &item, const FileThreadBase::Settle &settle)
{
    settle(writePacket(item));
}

bool CaptureSink::writePacket(const Item &item)
{
    m_file.setPlace(item.place);
    m_path = pathIn(item);
    const bool sent = item.direction == CaptureDirection::Sent;
    switch (item.kind) {
    case WireTraffic::Udp:
        m_file.writeUdp(item.time, sent ? item.local : item.peer, sent ? item.peer : item.local,
                        item.bytes);
        break;
    case WireTraffic::Tcp:
        m_file.writeTcp(item.time, item.local, item.peer, item.direction, item.bytes, item.opener);
        break;
    case WireTraffic::TcpClosed:
        m_file.closeTcp(item.time, item.local, item.peer, item.direction);
        break;
    case WireTraffic::TcpOpened:
        return true; // the file makes the handshake with the first bytes
    }
    return !m_file.failing();
}

CaptureWriter::CaptureWriter(QObject *parent, FileThreadBase::Bound bound)
    : QObject(parent)
    , m_file(this, bound, flushMs, lcLogFile())
{
    connect(&m_file.thread(), &FileThreadBase::message, this, &CaptureWriter::message);
    connect(&m_file.thread(), &FileThreadBase::mended, this, &CaptureWriter::mended);
}

// The file's hand-over writes what waits first, for flushMs at most.
CaptureWriter::~CaptureWriter() = default;

void CaptureWriter::record(const WireTraffic &traffic, const QDateTime &time)
{
    CaptureSink::Item next = item(traffic, time);
    const bool unnamed = traffic.local.port == 0;
    switch (traffic.kind) {
    case WireTraffic::Tcp:
        if (unnamed) {
            m_unconnected.push_back(std::move(next));
            return;
        }
        break;
    case WireTraffic::TcpOpened:
        for (CaptureSink::Item &early : std::exchange(m_unconnected, {})) {
            early.local = traffic.local;
            early.peer = traffic.peer;
            m_file.add(std::move(early));
        }
        return;
    case WireTraffic::TcpClosed:
        m_unconnected.clear();
        if (unnamed)
            return;
        break;
    case WireTraffic::Udp:
        break;
    }
    m_file.add(std::move(next));
}

bool CaptureWriter::flush(int msecs)
{
    return m_file.flush(msecs);
}

bool CaptureWriter::flushAndTell(int msecs)
{
    return m_file.flushAndTell(msecs);
}

// The bytes are copied: the report's pointer dies with its delivery.
CaptureSink::Item CaptureWriter::item(const WireTraffic &traffic, const QDateTime &time) const
{
    return {time,          traffic.kind,  traffic.direction,
            traffic.local, traffic.peer,  QByteArray(traffic.data, traffic.len),
            m_place,       traffic.opener};
}
