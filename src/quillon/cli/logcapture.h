#pragma once

#include "capturefile.h"
#include "dailylogreader.h"

#include <QDateTime>
#include <QString>

// The dumps of daily files as a capture: each dump whose title names a TCP or UDP peer by its
// IPv4 address and port becomes a packet between that peer and this computer, named
// 0.0.0.0:49152 (the file does not say its address or port), at the entry's time. Received
// bytes come from the peer, sent ones go to it; a peer's TCP bytes are one connection, opened by
// this side, for the whole capture. Entries without such a peer (messages, serial ports) are
// counted, not recorded.
class LogCapture
{
public:
    static constexpr quint16 localPort = 49152; // this computer's side in every packet

    explicit LogCapture(const QString &file);
    Q_DISABLE_COPY_MOVE(LogCapture)

    // A new file, in place of any file of that name: empty, or why it cannot be.
    QString create();
    // Records the entry when it is a packet; false when the file failed, error() says why.
    bool record(const QDateTime &time, const DailyLogReader::Entry &entry);
    // Closes the file: the packets are there.
    void close() { m_file.close(); }

    QString error() const { return m_error; }
    qint64 leftOut() const { return m_leftOut; } // entries that are no packet
    qint64 recorded() const { return m_recorded; }

private:
    const QString m_path;
    CaptureFile m_file;
    QString m_error;
    qint64 m_leftOut = 0;
    qint64 m_recorded = 0;
};
