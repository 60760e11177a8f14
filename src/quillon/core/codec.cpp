// The send-buffer syntax, the device frame, dump text and the small address and buffer helpers.
#include "codec.h"

#include "hostaddresses.h"
#include "visibletext.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstring>

namespace {

// Each byte's dump text and one byte more, so that a byte's text goes in with one 4-byte copy.
struct HexTable
{
    HexTable()
    {
        static const char hexDigits[] = "0123456789ABCDEF";
        for (int byte = 0; byte < 256; ++byte)
            texts[byte] = {hexDigits[byte >> 4], hexDigits[byte & 0x0F], ' ', 0};
    }
    std::array<std::array<char, 4>, 256> texts;
};

// Where the parser stands relative to a "[..]" group. Opened differs from Inside only in that a
// second "[" right after the first one makes a literal "[".
enum class Group { Outside, Opened, Inside };

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The arrow that ends a dump's title: "<---" for bytes sent, "--->" for bytes received.
QLatin1String directionMark(bool outgoing)
{
    return outgoing ? QLatin1String(" <---") : QLatin1String(" --->");
}

} // namespace

bool parseSendBuffer(const QString &text, QByteArray &bytes, QString &error)
{
    bytes.clear();
    error.clear();
    const QByteArray utf8 = text.toUtf8();
    bytes.reserve(utf8.size());
    Group group = Group::Outside;
    bool highPending = false; // an odd number of digits seen in the group
    int high = 0;
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (group == Group::Outside) {
            if (c == '[') {
                group = Group::Opened;
                highPending = false;
            } else {
                bytes.append(c);
            }
        } else if (c == '[' && group == Group::Opened) {
            bytes.append(c);
            group = Group::Outside;
        } else if (c == ']' && !highPending) {
            group = Group::Outside;
        } else if (c == ' ') {
            group = Group::Inside;
        } else if (const int value = hexValue(c); value >= 0) {
            group = Group::Inside;
            if (highPending)
                bytes.append(static_cast<char>(high * 16 + value));
            else
                high = value;
            highPending = !highPending;
        } else {
            // A lone digit before "]", a second "[" inside a group, or any other byte in a group.
            bytes.clear();
            error.append(QStringLiteral("ERROR[%1]").arg(i));
            return false;
        }
    }
    // An unclosed group at the end is forgiven: its complete bytes stay, a lone digit is dropped.
    return true;
}

QByteArray buildFrame(const QByteArray &payload, int address)
{
    const int length = payload.size() + frameOverhead;
    QByteArray frame;
    frame.reserve(length);
    frame.append(frameStart)
        .append(static_cast<char>(address & 0xFF))
        .append(static_cast<char>((length >> 8) & 0xFF))
        .append(static_cast<char>(length & 0xFF))
        .append(payload);
    return frame.append(frameCheck(frame.constData(), frame.size()));
}

char frameCheck(const char *data, int size)
{
    char check = 0;
    for (int i = 0; i < size; ++i)
        check ^= data[i];
    return check;
}

QString tooLongToSend(qint64 size)
{
    return QStringLiteral("too long to send: %1 bytes, a frame or length prefix counts at most %2")
        .arg(size)
        .arg(maxCountedSize);
}

int frameAddress(const QByteArray &call, int fallback)
{
    const QString to = QJsonDocument::fromJson(call).object().value(QLatin1String("to")).toString();
    if (to.isEmpty())
        return fallback;
    return to.section(QLatin1Char('.'), -1).toInt();
}

QString dumpText(const char *data, quint32 len)
{
    QByteArray text;
    appendDumpText(text, data, len);
    return QString::fromLatin1(text);
}

void appendDumpText(QByteArray &text, const char *data, quint32 len)
{
    static const HexTable hex;
    // Sized once and written in place: the log renders dumps of whole 64 KiB reads. Each copy
    // writes one byte past its text, which the next text or the closing bracket covers.
    const int start = text.size();
    text.resize(start + static_cast<int>(3 * len + 2));
    char *out = text.data() + start;
    *out++ = '[';
    for (quint32 i = 0; i < len; ++i, out += 3)
        std::memcpy(out, hex.texts[static_cast<uchar>(data[i])].data(), 4);
    *out = ']';
}

bool parsePort(const QString &text, quint16 &port)
{
    bool ok = false;
    port = text.trimmed().toUShort(&ok, 10);
    return ok;
}

QString dumpTitle(const QHostAddress &peer, quint16 port, bool outgoing, bool tcp)
{
    return (tcp ? QLatin1String("[TCP]") : QLatin1String("[UDP]")) + peerAddressText(peer)
        + QLatin1Char(':') + QString::number(port) + directionMark(outgoing);
}

QString serialDumpTitle(const QString &device, bool outgoing)
{
    return QLatin1String("[Serial]") + oneLineText(device) + directionMark(outgoing);
}

bool readFrame(const QByteArray &bytes, QByteArray &payload)
{
    if (bytes.size() < frameOverhead || bytes.at(0) != frameStart)
        return false;
    const int length = (static_cast<uchar>(bytes.at(2)) << 8) | static_cast<uchar>(bytes.at(3));
    if (length != bytes.size())
        return false;
    if (frameCheck(bytes.constData(), bytes.size() - 1) != bytes.back())
        return false;
    payload = bytes.mid(frameHeaderSize, bytes.size() - frameOverhead);
    return true;
}

bool parseEndpoint(const QString &addressText, const QString &portText, Endpoint &out)
{
    const bool portOk = parsePort(portText, out.port);
    return portOk && out.address.setAddress(addressText.trimmed());
}

QString peerAddressText(const QHostAddress &address)
{
    return plainAddressText(address);
}

QNetworkAddressEntry firstLocalIPv4()
{
    const QList<QNetworkAddressEntry> entries = localIPv4Entries();
    return entries.isEmpty() ? QNetworkAddressEntry() : entries.first();
}

char *allocReceiveBuffer(qint64 &size, qint64 limit)
{
    if (size < 0 || size > limit)
        return nullptr;
    // Even an empty read gets a real buffer, so callers never hand null to the socket.
    size = qMax<qint64>(size, 1);
    return new char[static_cast<size_t>(size)];
}

void freeReceiveBuffer(char *&buffer)
{
    delete[] buffer;
    buffer = nullptr;
}
