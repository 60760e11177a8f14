// Any bytes as a daily log file: the reader ends, and every entry it gives, written again as the
// log writes it, gives back the file's bytes up to where it said the file stops being whole.
#include "dailylogreader.h"
#include "fuzzcheck.h"
#include "logentry.h"

#include <QBuffer>
#include <QRegularExpression>

#include <cstdint>

namespace {

QByteArray fileTextOf(const DailyLogReader::Entry &entry)
{
    const QDateTime at(QDate(2024, 3, 5), entry.time);
    const LogEntry written = entry.isDump
        ? LogEntry::dumpAt(at, entry.title, entry.bytes.constData(), quint32(entry.bytes.size()))
        : LogEntry::messageAt(at, entry.message);
    return written.fileText();
}

// "byte 1234 (line 56): why": where the whole part ends.
qint64 wholeEnd(const QString &error, qint64 size)
{
    if (error.isEmpty())
        return size;
    static const QRegularExpression where(QStringLiteral("^byte (\\d+) \\(line \\d+\\): ."));
    const QRegularExpressionMatch match = where.match(error);
    require(match.hasMatch(), "the error says where the file stops being whole");
    return match.captured(1).toLongLong();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray file(reinterpret_cast<const char *>(data), int(size));
    QBuffer device(&file);
    require(device.open(QIODevice::ReadOnly), "a file in memory opens");
    DailyLogReader reader(device);
    QByteArray again;
    DailyLogReader::Entry entry;
    while (reader.next(entry)) {
        require(entry.offset == again.size(), "an entry starts where the one before it ended");
        require(entry.line == again.count('\n') + 1, "an entry's line is counted from the start");
        again += fileTextOf(entry);
        require(again.size() <= file.size(), "entries stay inside the file");
    }
    const qint64 end = wholeEnd(reader.error(), file.size());
    require(end == again.size(), "the whole part is the entries read");
    require(again == file.left(int(end)), "the entries written again are the file's bytes");
    return 0;
}
