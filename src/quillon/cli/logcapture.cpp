// A capture made of a daily file's dumps.
#include "logcapture.h"

#include "dumptitleparts.h"

#include <QDir>
#include <QFile>

namespace {

// Turns dumps read back from a daily file into the packets of one capture file. create() has to
// come before the first record(), which takes the peer and direction from the entry's title and
// hands the bytes to m_file; close() ends the run.
const CaptureEndpoint thisComputer {QHostAddress(QHostAddress::AnyIPv4), LogCapture::localPort};

} // namespace

LogCapture::LogCapture(const QString &file)
    : m_path(file)
    , m_file(CapturePlace::file(file))
{
}

// The file is made anew: packets of another capture, or of an earlier run, would be mixed in.
QString LogCapture::create()
{
    QFile old(m_path);
    if (old.exists() && !old.remove())
        return QStringLiteral("capture file %1 cannot be replaced: %2")
            .arg(QDir::toNativeSeparators(m_path), old.errorString());
    return m_file.open(QDate::currentDate());
}

bool LogCapture::record(const QDateTime &time, const DailyLogReader::Entry &entry)
{
    const DumpTitleParts title = DumpTitleParts::read(entry.title);
    CaptureEndpoint peer;
    if (!entry.isDump || !title.namesIPv4Peer(peer)
        || title.direction == DumpTitleParts::Direction::Unknown) {
        // Still true: the caller takes false as a failed capture and ends the whole command.
        ++m_leftOut;
        return true;
    }
    const bool received = title.direction == DumpTitleParts::Direction::Received;
    // TCP keeps both endpoints in a fixed order and passes the direction apart; UDP has no
    // direction argument, so source and destination change places instead.
    const QString error = title.isTcp()
        ? m_file.writeTcp(time, thisComputer, peer,
                          received ? CaptureDirection::Received : CaptureDirection::Sent,
                          entry.bytes)
        : m_file.writeUdp(time, received ? peer : thisComputer, received ? thisComputer : peer,
                          entry.bytes);
    if (m_file.failing()) {
        m_error = error.isEmpty() ? m_file.reason() : error;
        return false;
    }
    ++m_recorded;
    return true;
}
