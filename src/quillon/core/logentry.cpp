// A log entry kept as its bytes and rendered as text only when someone asks for it.
#include "logentry.h"

#include "codec.h"

#include <QLocale>

#include <algorithm>
#include <cstring>

namespace {

const QLatin1String receivedMarker("-->");
const QString stampFormat = QStringLiteral("HH:mm:ss.zzz ");
constexpr int hexWidth = 3; // characters of the dump text per byte: two digits and a blank
constexpr int utf8Width = 4; // bytes of UTF-8 at most per character of the decoded text
constexpr qint64 entryOverhead = 128; // bytes: the entry and its two allocations' headers

// Eight bytes at a time: a 64 KiB payload is looked at for every file entry.
bool isAscii(const QByteArray &bytes)
{
    constexpr quint64 highBits = 0x8080808080808080;
    const char *data = bytes.constData();
    const int size = bytes.size();
    quint64 seen = 0;
    int at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, data + at, sizeof word);
        seen |= word;
    }
    for (; at < size; ++at)
        seen |= static_cast<uchar>(data[at]);
    return (seen & highBits) == 0;
}

// "HH:mm:ss.zzz ", as QDateTime::toString writes it in the system's locale. Formatting by the
// pattern costs as much as the rest of a small entry, so the digits are written here whenever
// the locale writes numbers with the ASCII ones.
QString stampOf(const QDateTime &now)
{
    const QTime time = now.time();
    if (!time.isValid() || QLocale::system().zeroDigit() != QLatin1Char('0'))
        return now.toString(stampFormat);
    char stamp[] = "00:00:00.000 ";
    const auto put = [&stamp](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            stamp[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, time.hour(), 2);
    put(3, time.minute(), 2);
    put(6, time.second(), 2);
    put(9, time.msec(), 3);
    return QString::fromLatin1(stamp, sizeof stamp - 1);
}

// Only the first arrow counts, and not when it opens the text: a payload may start with one.
bool marksReceived(const QString &text)
{
    return text.indexOf(receivedMarker) > 0;
}

} // namespace

LogEntry::LogEntry(const QString &lead, const QByteArray &bytes, bool isDump)
    : m_lead(lead)
    , m_bytes(bytes)
    , m_isDump(isDump)
{
}

LogEntry LogEntry::message(const QString &text)
{
    return LogEntry(text, QByteArray(), false);
}

// The bytes are copied: buf is valid only while the channel reports it.
LogEntry LogEntry::dump(const QString &lead, const char *buf, quint32 len)
{
    return LogEntry(lead, QByteArray(buf, static_cast<int>(len)), true);
}

LogEntry LogEntry::messageAt(const QDateTime &now, const QString &text)
{
    return message(stampOf(now) + QLatin1String("MSG ") + text);
}

LogEntry LogEntry::dumpAt(const QDateTime &now, const QString &title, const char *buf, quint32 len)
{
    const QString lead
        = stampOf(now) + title + QLatin1String(" <") + QString::number(len) + QLatin1String("> ");
    return dump(lead, buf, len);
}

QString LogEntry::text() const
{
    return m_isDump ? m_lead + hexDump() : m_lead;
}

// Decoded with its size: Qt 5 decodes a QByteArray only up to its first zero byte.
QString LogEntry::payload() const
{
    return QString::fromUtf8(m_bytes.constData(), m_bytes.size());
}

QByteArray LogEntry::fileText() const
{
    QByteArray text;
    appendFileText(text);
    return text;
}

// Bytes below 0x80 are their own UTF-8, so a payload of them goes to the file as it came;
// anything else goes through the decoding that the payload row shows. Room is made for the
// whole entry at once, and grows by doubling when entries pile up.
void LogEntry::appendFileText(QByteArray &text) const
{
    text += m_lead.toUtf8();
    if (!m_isDump) {
        text += "\n\n";
        return;
    }
    const bool ascii = isAscii(m_bytes);
    const int needed = text.size() + hexWidth * m_bytes.size() + 2 + (ascii ? m_bytes.size() : 0);
    if (text.capacity() < needed)
        text.reserve(std::max(needed, 2 * text.capacity()));
    appendDumpText(text, m_bytes.constData(), static_cast<quint32>(m_bytes.size()));
    text += ascii ? m_bytes : payload().toUtf8();
}

qint64 LogEntry::memoryCost() const
{
    return m_lead.size() * qint64(sizeof(QChar)) + m_bytes.size() + entryOverhead;
}

QString LogEntry::hexDump() const
{
    return dumpText(m_bytes.constData(), static_cast<quint32>(m_bytes.size()));
}

// The dump text of the first bytes starts the same as that of all of them, up to its closing
// bracket, which the cut leaves out.
QString LogEntry::textHead(int length) const
{
    if (!m_isDump)
        return m_lead.left(length);
    const int hexLength = std::max(0, length - m_lead.size() - 1); // after the opening bracket
    const int bytes = std::min(m_bytes.size(), (hexLength + hexWidth - 1) / hexWidth);
    const QString head = m_lead + dumpText(m_bytes.constData(), static_cast<quint32>(bytes));
    return head.left(length);
}

// A slice of the bytes decodes as the whole does up to a sequence the slice cuts, which starts
// at most three bytes before the slice's end; what comes before it yields enough characters.
QString LogEntry::payloadHead(int length) const
{
    const int slice = std::min(m_bytes.size(), utf8Width * (length + 1));
    return QString::fromUtf8(m_bytes.constData(), slice).left(length);
}

// The dump text holds neither "-" nor ">": an arrow of the header lies wholly in its lead.
bool LogEntry::textMarksReceived() const
{
    return marksReceived(m_lead);
}

// Decoding makes no arrow that the bytes do not hold: only a payload with one is decoded.
bool LogEntry::payloadMarksReceived() const
{
    return m_bytes.contains(receivedMarker.data()) && marksReceived(payload());
}
