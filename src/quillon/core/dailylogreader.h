#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

class QIODevice;

// A daily log file read back one entry at a time, as the log wrote it: a message up to the two
// line feeds that the next time stamp (or the file's end) follows, a dump by its count and hex,
// whose payload is then skipped by exactly the bytes its UTF-8 rendering took, whatever they
// hold. Read in blocks: whatever the file's size, one block and one entry are held. Where the
// file stops being whole (a hex that does not match its count, a payload that does not match
// its hex, an entry cut off) the entries end and error() says where and why.
class DailyLogReader
{
public:
    struct Entry
    {
        QTime time;
        bool isDump = false;
        QString message; // a message's text, after "MSG "
        QString title; // a dump's
        QByteArray bytes; // a dump's, as its hex says them
        qint64 offset = 0; // bytes into the file, where its time stamp starts
        qint64 line = 1; // of its time stamp
    };

    static constexpr int blockSize = 1024 * 1024; // bytes read from the file at a time
    static constexpr qint64 maxDumpSize = 16 * 1024 * 1024; // bytes; a larger count is damage
    static constexpr int maxMessageSize = 1024 * 1024; // bytes of a message's text at most
    static constexpr int maxTitleSize = 4096; // bytes of a dump's title at most

    explicit DailyLogReader(QIODevice &device);
    Q_DISABLE_COPY_MOVE(DailyLogReader)

    // The next entry; false at the file's end, or where it stops being whole.
    bool next(Entry &entry);
    // Empty after a whole file; else where the whole part ends and why:
    // "byte 1234 (line 56): the payload does not match its hex".
    QString error() const { return m_error; }
    // The day of a file named yyyyMMdd.log (its folder aside); invalid for any other name.
    static QDate dayOf(const QString &path);

private:
    // Makes at least wanted bytes from the cursor on available, unless the file ends first.
    bool fill(qint64 wanted);
    qint64 available() const { return m_buffer.size() - m_cursor; }
    const char *at(qint64 from) const { return m_buffer.constData() + m_cursor + from; }
    void consume(qint64 count);

    bool readStamp(qint64 from, QTime &time) const;
    bool readText(qint64 from, qint64 to, QString &text) const;
    bool readMessage(Entry &entry);
    bool findMessageEnd(qint64 &end);
    bool readDump(Entry &entry);
    bool readDumpHead(Entry &entry, qint64 &count);
    bool readHex(Entry &entry, qint64 count);
    bool skipPayload(const QByteArray &rendered);
    bool damaged(const QString &why);

    QIODevice &m_device;
    QByteArray m_buffer; // read from the file and not yet dropped
    qint64 m_cursor = 0; // in m_buffer: the next byte not taken
    qint64 m_offset = 0; // in the file: the same byte
    qint64 m_line = 1; // of that byte
    bool m_atEnd = false; // the file gave its last byte
    qint64 m_entryOffset = 0; // where the entry being read starts
    qint64 m_entryLine = 1;
    QString m_error;
};
