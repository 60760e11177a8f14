#pragma once

#include <QObject>

#include <memory>

class StreamTarget;
class QFile;

// A file too long to dump, sent through a channel piece by piece as fast as the channel
// takes the pieces: whatever the file's size, only a few of them wait at a time.
class FileStream : public QObject
{
    Q_OBJECT

public:
    // file is open for reading; head holds the bytes already read from its start.
    FileStream(std::unique_ptr<QFile> file, const QByteArray &head, QObject *parent = nullptr);
    ~FileStream() override;

    QString path() const;
    // Its size when it was opened; -1 for a pipe or a device, whose end only reading finds.
    qint64 size() const { return m_size; }
    // Whether it can be read again from its start, to be sent again.
    bool canRepeat() const { return m_size >= 0; }

    // Sends it from its start through channel, which is open: done() once the channel has taken
    // every byte, failed() when it cannot.
    void sendThrough(StreamTarget &channel);

signals:
    void done(qint64 bytes);
    void failed(const QString &why);

private:
    void pump();
    void ended();
    void stop();

    const std::unique_ptr<QFile> m_file;
    const qint64 m_size;
    QByteArray m_head; // sent first, once
    StreamTarget *m_channel = nullptr; // while a pass runs
    qint64 m_sent = 0; // in this pass
};
