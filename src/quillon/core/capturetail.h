#pragma once

#include <QByteArray>
#include <QString>

// How an existing capture file ends, found before anything is appended to it, so that a packet
// another writer left cut short (a full disk, a crash, a copy stopped half-way) is never followed
// by new ones, which no reader could then reach. The records are walked from the file's header
// on: their headers are read, many at a time, and the packets longer than a read are seeked over.
// Only files that libpcap appends to are walked: its own byte order, a header it has checked.
struct CaptureTail
{
    enum class Kind {
        Whole, // the last record ends the file, or there is none
        CutShort, // the last record's header or packet runs past the end of the file
        Damaged, // a record claims a packet longer than the file allows: no reader gets past it
        Unreadable, // reason says why
    };

    static constexpr qint64 fileHeaderSize = 24; // bytes
    static constexpr qint64 recordHeaderSize = 16; // bytes before each packet

    Kind kind = Kind::Whole;
    qint64 wholeEnd = fileHeaderSize; // where the last whole record ends; the damaged one begins
    QString reason;

    // The records of the file open for reading at descriptor fd, size bytes long, from the one
    // that begins at from (after the header, or where a whole part known to its writer ends);
    // its header allows packets of snapshotLength bytes at most. The file's position stays.
    static CaptureTail walk(int fd, qint64 from, qint64 size, quint32 snapshotLength);
    // Whether start, shorter than a header, is how header (the one libpcap writes to a new file
    // of this kind) begins: a header cut short. The time zone and accuracy fields, which
    // libpcap does not check when it appends, are not compared.
    static bool isHeaderStart(const QByteArray &start, const QByteArray &header);
};
