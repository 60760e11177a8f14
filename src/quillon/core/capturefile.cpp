// A pcap file, the day's or a fixed one, of what the workbench sent and received.
#include "capturefile.h"

#include "capturetail.h"
#include "ipv4packet.h"
#include "trace.h"

#include <QDir>
#include <QFile>

#include <pcap/pcap.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

// Raw IPv4 needs no link-layer header: an Ethernet one would carry made-up hardware addresses.
constexpr int linkType = DLT_RAW;
constexpr int snapshotLength = maxIPv4PacketSize; // bytes kept of a packet at most
constexpr qint64 msPerSecond = 1000;
constexpr qint64 usPerMs = 1000;
constexpr qint64 nsPerSecond = 1000000000;

// A socket bound to every address reports "::" or 0.0.0.0 as its own: both become 0.0.0.0.
bool toIPv4(const CaptureEndpoint &endpoint, IPv4Endpoint &out)
{
    bool isIPv4 = endpoint.address.isEqual(QHostAddress(QHostAddress::AnyIPv4),
                                           QHostAddress::ConvertUnspecifiedAddress);
    out.address = isIPv4 ? 0 : endpoint.address.toIPv4Address(&isIPv4);
    out.port = endpoint.port;
    return isIPv4;
}

// The header libpcap writes at the head of a new file: what a header cut short began as.
QByteArray newFileHeader(pcap_t *pcap)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = pcap ? open_memstream(&buffer, &size) : nullptr;
    if (!stream)
        return {};
    if (pcap_dumper_t *dumper = pcap_dump_fopen(pcap, stream))
        pcap_dump_close(dumper);
    else
        std::fclose(stream);
    const QByteArray header(buffer, static_cast<int>(size));
    std::free(buffer);
    return header;
}

} // namespace

QString CapturePlace::fileFor(const QDate &day) const
{
    return oneFile ? path : CaptureFile::pathIn(path, day);
}

CaptureFile::CaptureFile(const QString &folder)
    : CaptureFile(CapturePlace::daily(folder))
{
}

CaptureFile::CaptureFile(const CapturePlace &place)
    : m_place(place)
    , m_pcap(pcap_open_dead(linkType, snapshotLength))
    , m_newHeader(newFileHeader(m_pcap))
    , m_streams([this](const IPv4Endpoint &from, const IPv4Endpoint &to, const TcpSegment &segment,
                       const char *payload,
                       int size) { return writeSegment(from, to, segment, payload, size); })
{
}

CaptureFile::~CaptureFile()
{
    close();
    if (m_pcap)
        pcap_close(m_pcap);
}

QString CaptureFile::pathIn(const QString &folder, const QDate &day)
{
    return folder + QDir::separator() + day.toString(QStringLiteral("yyyyMMdd"))
        + QLatin1String(".pcap");
}

void CaptureFile::setPlace(const CapturePlace &place)
{
    if (place == m_place)
        return;
    close();
    m_place = place;
}

QString CaptureFile::open(const QDate &day)
{
    return openFor(day) ? QString() : m_error;
}

QString CaptureFile::writeUdp(const QDateTime &time, const CaptureEndpoint &from,
                              const CaptureEndpoint &to, const QByteArray &bytes)
{
    IPv4Endpoint source;
    IPv4Endpoint destination;
    if (!toIPv4(from, source) || !toIPv4(to, destination))
        return reported(notIPv4(from, to));
    // IPv4 carries no longer datagram: what does not fit is cut off, and the record's original
    // length says so to the reader.
    const int carried = qMin(bytes.size(), maxUdpPayload);
    const QByteArray packet
        = udpPacket(source, destination, m_identification++, bytes.constData(), carried);
    return reported(writePacket(time, packet, ipv4HeaderSize + udpHeaderSize + bytes.size()));
}

QString CaptureFile::writeTcp(const QDateTime &time, const CaptureEndpoint &local,
                              const CaptureEndpoint &peer, CaptureDirection direction,
                              const QByteArray &bytes, TcpOpener opener)
{
    IPv4Endpoint localEnd;
    IPv4Endpoint peerEnd;
    if (!toIPv4(local, localEnd) || !toIPv4(peer, peerEnd))
        return reported(notIPv4(local, peer));
    m_segmentTime = time;
    return reported(m_streams.bytes(time, localEnd, peerEnd, opener, direction, bytes));
}

QString CaptureFile::closeTcp(const QDateTime &time, const CaptureEndpoint &local,
                              const CaptureEndpoint &peer, CaptureDirection closing)
{
    IPv4Endpoint localEnd;
    IPv4Endpoint peerEnd;
    if (!toIPv4(local, localEnd) || !toIPv4(peer, peerEnd) || !m_streams.knows(localEnd, peerEnd))
        return {};
    m_segmentTime = time;
    return reported(m_streams.close(localEnd, peerEnd, closing));
}

bool CaptureFile::writeSegment(const IPv4Endpoint &from, const IPv4Endpoint &to,
                               const TcpSegment &segment, const char *payload, int size)
{
    const QByteArray packet = tcpPacket(from, to, m_identification++, segment, payload, size);
    return writePacket(m_segmentTime, packet, packet.size());
}

bool CaptureFile::writePacket(const QDateTime &time, const QByteArray &packet, int originalSize)
{
    const bool otherDay = !m_place.oneFile && time.date() != m_day;
    if ((!m_dumper || otherDay) && !openFor(time.date()))
        return false;
    const qint64 ms = time.toMSecsSinceEpoch();
    pcap_pkthdr header {};
    header.ts.tv_sec = static_cast<time_t>(ms / msPerSecond);
    header.ts.tv_usec = static_cast<suseconds_t>(ms % msPerSecond * usPerMs);
    header.caplen = static_cast<bpf_u_int32>(packet.size());
    header.len = static_cast<bpf_u_int32>(originalSize);
    pcap_dump(reinterpret_cast<u_char *>(m_dumper), &header,
              reinterpret_cast<const u_char *>(packet.constData()));
    // Flushed at once: a reader opening the file meanwhile sees every packet so far.
    errno = 0;
    if (pcap_dump_flush(m_dumper) != 0) {
        const QString reason = qt_error_string(errno);
        cutBack();
        close();
        return fail(QStringLiteral("capture file %1 cannot be written")
                        .arg(QDir::toNativeSeparators(path(m_day))),
                    reason);
    }
    m_end += CaptureTail::recordHeaderSize + packet.size();
    return true;
}

// A packet the disk took in part, as a full one does, is taken out again: the file keeps whole
// packets only, and a packet written once there is room follows the last whole one.
void CaptureFile::cutBack()
{
    FILE *file = pcap_dump_file(m_dumper);
    __fpurge(file); // what the disk refused is not written at close either
    if (ftruncate(fileno(file), m_end) != 0)
        qCWarning(lcLogFile) << "capture file not cut back:" << qt_error_string(errno);
}

bool CaptureFile::openFor(const QDate &day)
{
    close();
    const QString file = path(day);
    const QString cannotOpen
        = QStringLiteral("capture file %1 cannot be opened").arg(QDir::toNativeSeparators(file));
    if (!m_pcap)
        return fail(cannotOpen, QStringLiteral("libpcap failed"));
    // A fixed file's folder is the user's to make: a mistyped one is not made.
    if (!m_place.oneFile && !QDir().mkpath(m_place.path))
        return fail(cannotOpen, QStringLiteral("its folder cannot be made"));
    // Creates the file, or appends to it when it is a capture of the same kind.
    if (!mendHeader(file, cannotOpen))
        return false;
    const QByteArray name = QFile::encodeName(file);
    m_dumper = pcap_dump_open_append(m_pcap, name.constData());
    if (!m_dumper) {
        // libpcap names the file before its reason; the file is named already.
        QByteArray reason = pcap_geterr(m_pcap);
        if (reason.startsWith(name + ": "))
            reason.remove(0, name.size() + 2);
        return fail(cannotOpen, QString::fromLocal8Bit(reason));
    }
    if (!mendRecords(file, cannotOpen)) {
        close();
        m_left = {}; // not as this writer would leave it
        return false;
    }
    // A new file's header goes to the disk first, whole or not at all; it is all there is to
    // flush.
    m_end = 0;
    errno = 0;
    if (pcap_dump_flush(m_dumper) != 0) {
        const QString reason = qt_error_string(errno);
        cutBack();
        close();
        return fail(cannotOpen, reason);
    }
    m_end = pcap_dump_ftell64(m_dumper);
    m_day = day;
    return true;
}

// Every packet was flushed as it went, or cut back: the file is as it is left, and known whole
// when it ends with the last whole packet.
void CaptureFile::close()
{
    if (!m_dumper)
        return;
    const Left left = leftAs(fileno(pcap_dump_file(m_dumper)));
    m_left = left.size == m_end ? left : Left();
    pcap_dump_close(m_dumper);
    m_dumper = nullptr;
}

QStringList CaptureFile::takeMended()
{
    return std::exchange(m_mended, {});
}

// A file shorter than a header that begins as libpcap's header would is a header cut short:
// emptied, it gets a new one. Any other libpcap refuses, with its reason.
bool CaptureFile::mendHeader(const QString &file, const QString &cannotOpen)
{
    QFile existing(file);
    const qint64 size = existing.size();
    if (size <= 0 || size >= CaptureTail::fileHeaderSize || !existing.open(QIODevice::ReadOnly))
        return true;
    const QByteArray start = existing.readAll();
    existing.close();
    if (!CaptureTail::isHeaderStart(start, m_newHeader))
        return true;
    if (!existing.resize(0))
        return fail(cannotOpen, existing.errorString());
    mended(file, QStringLiteral("its header"), size);
    return true;
}

// The records of a file libpcap agreed to append to, walked unless this writer left it as it is,
// and only what was appended since when another writer appends to it too: a packet cut short at
// its end is cut off, so that the next one follows the last whole one; a damaged one is left for
// someone to look at, and nothing is appended.
bool CaptureFile::mendRecords(const QString &file, const QString &cannotOpen)
{
    FILE *stream = pcap_dump_file(m_dumper);
    const int fd = fileno(stream);
    const Left now = leftAs(fd);
    if (now.size <= CaptureTail::fileHeaderSize || now == m_left)
        return true;
    const bool appended = now.device == m_left.device && now.inode == m_left.inode
        && now.size > m_left.size && m_left.size >= CaptureTail::fileHeaderSize;
    const CaptureTail tail
        = CaptureTail::walk(fd, appended ? m_left.size : CaptureTail::fileHeaderSize, now.size,
                            static_cast<quint32>(snapshotLength));
    switch (tail.kind) {
    case CaptureTail::Kind::Whole:
        return true;
    case CaptureTail::Kind::Unreadable:
        return fail(cannotOpen, tail.reason);
    case CaptureTail::Kind::Damaged:
        return fail(cannotOpen,
                    QStringLiteral("the packet at byte %1 is damaged").arg(tail.wholeEnd));
    case CaptureTail::Kind::CutShort:
        break;
    }
    if (ftruncate(fd, tail.wholeEnd) != 0 || std::fseek(stream, 0, SEEK_END) != 0)
        return fail(cannotOpen, qt_error_string(errno));
    mended(file, QStringLiteral("a packet"), now.size - tail.wholeEnd);
    return true;
}

void CaptureFile::mended(const QString &file, const QString &what, qint64 bytes)
{
    m_mended << QStringLiteral("capture file %1 ended in %2 cut short: its %3 bytes were cut off "
                               "before appending")
                    .arg(QDir::toNativeSeparators(file), what)
                    .arg(bytes);
}

bool CaptureFile::notIPv4(const CaptureEndpoint &from, const CaptureEndpoint &to)
{
    return fail(QStringLiteral("capture"),
                QStringLiteral("%1 to %2 is not IPv4, left out")
                    .arg(from.address.toString(), to.address.toString()));
}

CaptureFile::Left CaptureFile::leftAs(int fd)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0)
        return {};
    return {static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino),
            static_cast<qint64>(status.st_size),
            static_cast<qint64>(status.st_mtim.tv_sec) * nsPerSecond + status.st_mtim.tv_nsec};
}

// Always false: the write failed.
bool CaptureFile::fail(const QString &what, const QString &reason)
{
    m_reason = reason;
    m_error = what + QLatin1String(": ") + reason;
    return false;
}

QString CaptureFile::reported(bool written)
{
    const bool firstFailure = !written && !m_failing;
    m_failing = !written;
    return firstFailure ? m_error : QString();
}
