// The daily log file read back entry by entry, in blocks, checked as it is read.
#include "dailylogreader.h"

#include "logentry.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

constexpr int stampSize = 13; // "HH:mm:ss.zzz "
const QByteArray messageMark = QByteArrayLiteral("MSG ");
const QByteArray messageEndMark = QByteArrayLiteral("\n\n");
const QByteArray countOpen = QByteArrayLiteral(" <");
const QByteArray countClose = QByteArrayLiteral("> [");
constexpr int maxCountDigits = 10; // a quint32's
constexpr int hexWidth = 3; // file bytes per byte of the hex: two digits and a blank
constexpr char hexClose = ']';

int digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The writer's digits are upper case: a lower-case one is not its hex.
int hexDigit(char c)
{
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : digit(c);
}

int twoDigits(const char *text)
{
    // The two digits are checked apart because a sum could hide a bad one: "1x" would otherwise
    // give 10 - 1 = 9.
    const int high = digit(text[0]);
    const int low = digit(text[1]);
    return high < 0 || low < 0 ? -1 : high * 10 + low;
}

bool isAscii(const QByteArray &bytes)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as below 0x80.
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

// The payload as the log wrote it: the bytes decoded as UTF-8, encoded again.
QByteArray rendered(const QByteArray &bytes)
{
    // ASCII comes through UTF-8 decoding and encoding unchanged, so such bytes are their own
    // payload. Other bytes go through LogEntry, and the result can differ in length from the
    // bytes.
    if (isAscii(bytes))
        return bytes;
    return LogEntry::dump(QString(), bytes.constData(), static_cast<quint32>(bytes.size()))
        .payload()
        .toUtf8();
}

QString hexEndsEarly(qint64 read, qint64 count)
{
    return QStringLiteral("the hex ends after %1 of its count of %2 bytes").arg(read).arg(count);
}

QString mebibytes(qint64 bytes)
{
    // Whole mebibytes only: the division drops the rest, so 1572864 bytes read as "1 MiB".
    return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
}

} // namespace

// The device is held by reference: it must outlive the reader and be open for reading before the
// first next().
DailyLogReader::DailyLogReader(QIODevice &device)
    : m_device(device)
{
}

QDate DailyLogReader::dayOf(const QString &path)
{
    static const QRegularExpression dayName(QStringLiteral("^([0-9]{8})\\.log$"));
    const QRegularExpressionMatch match = dayName.match(QFileInfo(path).fileName());
    if (!match.hasMatch())
        return {};
    // Eight digits need not make a date: "20241345.log" matches the pattern, but month 13 gives an
    // invalid QDate, just as a name that does not match does.
    return QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"));
}

// False means either the file's end or damage, and only a non-empty m_error tells them apart.
// After damage each further call fails too, because the cursor may stand inside an entry with no
// known start to go on from. On false the entry may be partly filled.
bool DailyLogReader::next(Entry &entry)
{
    if (!m_error.isEmpty())
        return false;
    m_entryOffset = m_offset;
    m_entryLine = m_line;
    if (!fill(stampSize + messageMark.size()))
        return false;
    if (available() == 0)
        return false; // the file's end, after a whole entry
    entry.offset = m_entryOffset;
    entry.line = m_entryLine;
    if (available() < stampSize)
        return damaged(QStringLiteral("cut off in a time stamp"));
    if (!readStamp(0, entry.time))
        return damaged(QStringLiteral("no time stamp where an entry starts"));
    // Fewer than four bytes after the stamp mean that the file ended there. They are too few for a
    // dump's head as well, so readDump reports the cut.
    entry.isDump = available() < stampSize + messageMark.size()
        || std::memcmp(at(stampSize), messageMark.constData(), messageMark.size()) != 0;
    return entry.isDump ? readDump(entry) : readMessage(entry);
}

// Makes wanted bytes available from the cursor on, if the file has them. Reaching the file's end
// is still true, so callers must check available() afterwards; false is a read error, already
// recorded. The buffer shifts and may be reallocated here, so pointers from at() do not outlast a
// call, while offsets counted from the cursor stay right.
bool DailyLogReader::fill(qint64 wanted)
{
    while (available() < wanted && !m_atEnd) {
        // What was taken goes first, so that the buffer holds a block and what is kept.
        m_buffer.remove(0, static_cast<int>(m_cursor));
        m_cursor = 0;
        const qint64 chunk = std::max<qint64>(blockSize, wanted - available());
        const int kept = m_buffer.size();
        m_buffer.resize(static_cast<int>(kept + chunk));
        const qint64 got = m_device.read(m_buffer.data() + kept, chunk);
        m_buffer.resize(static_cast<int>(kept + std::max<qint64>(got, 0)));
        if (got < 0)
            return damaged(QStringLiteral("it cannot be read: ") + m_device.errorString());
        m_atEnd = got == 0;
    }
    return true;
}

void DailyLogReader::consume(qint64 count)
{
    // Lines are counted before the cursor moves, since at() counts from it. The count must not
    // exceed available().
    m_line += std::count(at(0), at(count), '\n');
    m_cursor += count;
    m_offset += count;
}

// Needs stampSize bytes available at from. The time may be overwritten even when the answer is
// false.
bool DailyLogReader::readStamp(qint64 from, QTime &time) const
{
    const char *stamp = at(from);
    if (stamp[2] != ':' || stamp[5] != ':' || stamp[8] != '.' || stamp[12] != ' ')
        return false;
    const int hundreds = digit(stamp[9]);
    const int rest = twoDigits(stamp + 10);
    // These need their own check, as QTime would not notice: "5xx" would give 500 - 1 = 499, a
    // valid millisecond. A bad hour, minute or second arrives as -1, which isValid() refuses.
    if (hundreds < 0 || rest < 0)
        return false;
    time = QTime(twoDigits(stamp), twoDigits(stamp + 3), twoDigits(stamp + 6),
                 hundreds * 100 + rest);
    return time.isValid();
}

// The log writes its texts as UTF-8: other bytes are no text of its own.
bool DailyLogReader::readText(qint64 from, qint64 to, QString &text) const
{
    const QByteArray bytes = QByteArray::fromRawData(at(from), static_cast<int>(to - from));
    text = QString::fromUtf8(bytes);
    // Decoding replaces malformed bytes instead of failing, so only encoding the text again and
    // comparing shows that nothing was replaced.
    return text.toUtf8() == bytes;
}

bool DailyLogReader::readMessage(Entry &entry)
{
    qint64 end = 0;
    if (!findMessageEnd(end))
        return false;
    const qint64 textStart = stampSize + messageMark.size();
    if (!readText(textStart, end, entry.message))
        return damaged(QStringLiteral("a message that is not UTF-8"));
    // Callers may pass the same Entry again, so what an earlier dump left in it is cleared.
    entry.title.clear();
    entry.bytes.clear();
    consume(end + messageEndMark.size());
    return true;
}

// Where the two line feeds are that end the message: the first pair that the next entry's time
// stamp, or the file's end, follows.
bool DailyLogReader::findMessageEnd(qint64 &end)
{
    const qint64 textStart = stampSize + messageMark.size();
    qint64 from = textStart;
    for (;;) {
        const int found = m_buffer.indexOf(messageEndMark, static_cast<int>(m_cursor + from));
        end = found < 0 ? -1 : found - m_cursor;
        // Nothing is consumed during the search, so the buffer grows with the message. Checking
        // the limit while no end is found keeps a file without one from being loaded whole.
        if ((end < 0 ? available() : end) - textStart > maxMessageSize)
            return damaged(
                QStringLiteral("a message longer than %1").arg(mebibytes(maxMessageSize)));
        if (end < 0) {
            if (m_atEnd)
                return damaged(QStringLiteral("cut off in a message"));
            // The last byte is searched again because it may be the first line feed of a pair
            // split between two reads.
            from = std::max(textStart, available() - 1);
            if (!fill(available() + 1))
                return false;
            continue;
        }
        const qint64 after = end + messageEndMark.size();
        if (!fill(after + stampSize))
            return false;
        QTime time;
        if ((available() == after && m_atEnd)
            || (available() >= after + stampSize && readStamp(after, time)))
            return true;
        // One byte on, not two, as pairs can overlap: in "abc\n\n\n" before a stamp, the pair at 3
        // is followed by a line feed, and the pair at 4 is the end.
        from = end + 1;
    }
}

bool DailyLogReader::readDump(Entry &entry)
{
    qint64 count = 0;
    if (!readDumpHead(entry, count) || !readHex(entry, count))
        return false;
    entry.message.clear();
    // The file gives no length for the payload, so the bytes just read from the hex determine how
    // much to skip. The next entry's stamp must follow directly.
    return skipPayload(rendered(entry.bytes));
}

// The title runs to the first " <count> [" on its line.
bool DailyLogReader::readDumpHead(Entry &entry, qint64 &count)
{
    // Asks for the longest head allowed, so that the loop below can run out of bytes only at the
    // file's end.
    if (!fill(stampSize + maxTitleSize + countOpen.size() + maxCountDigits + countClose.size()))
        return false;
    for (qint64 open = stampSize; open + countOpen.size() <= available(); ++open) {
        if (*at(open) == '\n' || open - stampSize > maxTitleSize)
            return damaged(QStringLiteral("neither a message nor a dump"));
        if (std::memcmp(at(open), countOpen.constData(), countOpen.size()) != 0)
            continue;
        qint64 close = open + countOpen.size();
        count = 0;
        for (; close < available() && close - open - countOpen.size() < maxCountDigits
             && digit(*at(close)) >= 0;
             ++close)
            count = count * 10 + digit(*at(close));
        if (close == open + countOpen.size() || close + countClose.size() > available()
            || std::memcmp(at(close), countClose.constData(), countClose.size()) != 0)
            continue;
        // Checked before readHex sizes its buffer by this number, which comes straight from the
        // file.
        if (count > maxDumpSize)
            return damaged(QStringLiteral("a dump of %1 bytes, more than the %2 a dump is read to")
                               .arg(count)
                               .arg(mebibytes(maxDumpSize)));
        if (!readText(stampSize, open, entry.title))
            return damaged(QStringLiteral("a title that is not UTF-8"));
        consume(close + countClose.size());
        return true;
    }
    return damaged(QStringLiteral("cut off in an entry's head")); // the file ended first
}

// count hex bytes and the closing bracket, a block at a time.
bool DailyLogReader::readHex(Entry &entry, qint64 count)
{
    entry.bytes.resize(static_cast<int>(count));
    char *out = entry.bytes.data();
    for (qint64 done = 0; done < count;) {
        const qint64 wanted = std::min<qint64>((count - done) * hexWidth, blockSize);
        if (!fill(wanted))
            return false;
        // Tested before the cut-off check, as the bracket may be the last byte left: "48 69 ]" at
        // the file's end with a count of 3 is reported as hex that ends after 2 bytes.
        if (available() > 0 && *at(0) == hexClose)
            return damaged(hexEndsEarly(done, count));
        if (available() < hexWidth)
            return damaged(QStringLiteral("cut off in the hex"));
        // Only whole groups of three are taken: of 7 available bytes 6 are used, and the seventh
        // waits in the buffer for the next fill.
        const qint64 here = std::min(count - done, available() / hexWidth);
        for (qint64 i = 0; i < here; ++i) {
            const char *pair = at(i * hexWidth);
            const int high = hexDigit(pair[0]);
            const int low = hexDigit(pair[1]);
            if (high < 0 || low < 0 || pair[2] != ' ')
                return damaged(pair[0] == hexClose ? hexEndsEarly(done + i, count)
                                                   : QStringLiteral("the hex is not byte by byte"));
            *out++ = static_cast<char>(high * 16 + low);
        }
        consume(here * hexWidth);
        done += here;
    }
    // With a count of 0 the loop above does not run, and the bracket is expected at once.
    if (!fill(1))
        return false;
    if (available() < 1)
        return damaged(QStringLiteral("cut off in the hex"));
    if (*at(0) != hexClose)
        return damaged(QStringLiteral("the hex holds more than its count of %1").arg(count));
    consume(1);
    return true;
}

bool DailyLogReader::skipPayload(const QByteArray &payload)
{
    for (qint64 done = 0; done < payload.size();) {
        if (!fill(std::min<qint64>(payload.size() - done, blockSize)))
            return false;
        const qint64 here = std::min(payload.size() - done, available());
        // At the file's end fill succeeds with nothing available; without this check the loop
        // would never finish.
        if (here == 0)
            return damaged(QStringLiteral("cut off in the payload"));
        if (std::memcmp(at(0), payload.constData() + done, here) != 0)
            return damaged(QStringLiteral("the payload does not match its hex"));
        consume(here);
        done += here;
    }
    return true;
}

// Always false: the file is whole up to the entry being read.
bool DailyLogReader::damaged(const QString &why)
{
    // The first reason is kept. The position is the start of the entry, not the byte where reading
    // stopped, so everything before it has been read as whole entries.
    if (m_error.isEmpty())
        m_error
            = QStringLiteral("byte %1 (line %2): %3").arg(m_entryOffset).arg(m_entryLine).arg(why);
    return false;
}
