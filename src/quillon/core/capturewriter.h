#pragma once

#include "capturefile.h"
#include "filethread.h"
#include "wiretraffic.h"

#include <QDateTime>
#include <QObject>

#include <vector>

// The capture as its own thread writes it: each packet into the place it was recorded for, the
// file of its day or the fixed file. The file is closed after each pass over what waited, so
// that it can be read, moved or deleted between passes.
class CaptureSink
{
public:
    struct Item
    {
        QDateTime time;
        WireTraffic::Kind kind = WireTraffic::Udp;
        CaptureDirection direction = CaptureDirection::Sent;
        CaptureEndpoint local;
        CaptureEndpoint peer;
        QByteArray bytes;
        CapturePlace place;
        TcpOpener opener = TcpOpener::Local;
    };

    CaptureSink() = default;
    Q_DISABLE_COPY_MOVE(CaptureSink)

    static qint64 cost(const Item &item);
    static bool isNotice(const Item &) { return false; }
    // The dropped count is the daily file's: a datagram lost to both would count twice.
    static bool isDump(const Item &) { return false; }
    static QString pathIn(const Item &item);
    static const LossEpisode::Wording &wording();
    static constexpr const char *threadName = "capture"; // as ps and top show the thread

    void write(const Item &item, const FileThreadBase::Settle &settle);
    void endRun(const FileThreadBase::Settle &) { m_file.close(); }
    QString fileName() const { return m_path; }
    QString error() const { return m_file.reason(); }
    QStringList takeMended() { return m_file.takeMended(); }

private:
    bool writePacket(const Item &item);

    CaptureFile m_file {QString()};
    QString m_path; // of the item being written
};

// Records what the channels send and receive into the day's capture file in the log folder, or
// into one fixed file, written on a thread of its own, in order; record() only hands the packet
// over. Inside a report batch the packets wait for the batch to close and are handed over in one
// go. What waits is bounded; packets lost there or at the file are said once when the loss starts
// and once when writing works again.
class CaptureWriter : public QObject
{
    Q_OBJECT

public:
    static constexpr FileThreadBase::Bound defaultBound {32 * 1024 * 1024, 65536};
    static constexpr int flushMs = 10000; // waited at most for what waits, on destruction too

    explicit CaptureWriter(QObject *parent = nullptr, FileThreadBase::Bound bound = defaultBound);
    ~CaptureWriter() override;

    // Where the packets recorded from now on go: the day's file in the log folder, or one file
    // whatever the day. Absolute paths.
    void setFolder(const QString &folder) { m_place = CapturePlace::daily(folder); }
    void setFile(const QString &file) { m_place = CapturePlace::file(file); }

    // One report of a channel, stamped with time (its log entry's). Bytes written before the
    // connection names its local end wait for the report that it is up, and are dropped when it
    // closes without.
    void record(const WireTraffic &traffic, const QDateTime &time);
    // Waits until every packet so far is written or lost; false when msecs passed first.
    bool flush(int msecs = flushMs);
    // The same, and a loss among them is emitted (message()) before it returns.
    bool flushAndTell(int msecs = flushMs);

signals:
    // For the log: packets are being lost, and why; or they are written again. Emitted from the
    // event loop.
    void message(const QString &text);
    // For the log: a file left cut short by another writer had its damaged end cut off before
    // packets were appended.
    void mended(const QString &text);

private:
    CaptureSink::Item item(const WireTraffic &traffic, const QDateTime &time) const;

    CapturePlace m_place;
    FileHandOver<CaptureSink> m_file;
    std::vector<CaptureSink::Item> m_unconnected; // sent before the connection was up
};
