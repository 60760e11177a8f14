// A serial port opened, sent through, and read in entries split at idle gaps.
#include "serialsession.h"

#include "clilog.h"
#include "codec.h"

#include <QFileInfo>

namespace {

// A problem of the port as a person reads it; Qt's text for a failed lock names no cause.
QString openProblem(const QSerialPort &port)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("there is no such device");
    case QSerialPort::PermissionError:
        return QStringLiteral("it is in use by another program, or needs rights (%1)")
            .arg(port.errorString());
    default:
        return port.errorString();
    }
}

} // namespace

SerialSession::SerialSession(CliLog *log, const SerialSettings &settings, QObject *parent)
    : StreamTarget(parent)
    , m_log(log)
    , m_settings(settings)
{
    m_port.setPortName(settings.device);
    // Qt stops reading at this size, so the rest waits in the system and flow control holds
    // the sender where it is on.
    m_port.setReadBufferSize(receiveLimit);
    m_gap.setSingleShot(true);
    m_gap.setTimerType(Qt::PreciseTimer);
    m_gap.setInterval(settings.gapMs);
    connect(&m_gap, &QTimer::timeout, this, &SerialSession::endEntry);
}

SerialSession::~SerialSession()
{
    m_port.disconnect(this);
}

void SerialSession::open()
{
    const QString problem = openPort();
    if (problem.isEmpty()) {
        connect(&m_port, &QSerialPort::readyRead, this, &SerialSession::readAll);
        connect(&m_port, &QSerialPort::bytesWritten, this, &SerialSession::written);
        connect(&m_port, &QSerialPort::errorOccurred, this, &SerialSession::failed);
        say(QStringLiteral("Serial port %1 opened, %2!").arg(device(), m_settings.summary()));
        QMetaObject::invokeMethod(this, &SerialSession::opened, Qt::QueuedConnection);
        return;
    }
    m_ended = true;
    say(problem);
    QMetaObject::invokeMethod(
        this, [this, problem] { emit ended(problem); }, Qt::QueuedConnection);
}

// Empty, or why the port cannot be used: it is not there, is in use, needs rights, or refuses a
// setting. The system's open does not wait for the device.
QString SerialSession::openPort()
{
    if (!m_port.open(QIODevice::ReadWrite))
        return QStringLiteral("Serial port %1 cannot be opened: %2")
            .arg(device(), openProblem(m_port));
    const QString refused = applySettings();
    if (refused.isEmpty())
        return {};
    m_port.close();
    return QStringLiteral("Serial port %1 does not take %2").arg(device(), refused);
}

// Empty, or the setting refused and why.
QString SerialSession::applySettings()
{
    const auto refusal = [this](const QString &setting) {
        return QStringLiteral("%1: %2").arg(setting, m_port.errorString());
    };
    if (!m_port.setBaudRate(m_settings.baud))
        return refusal(QStringLiteral("%1 baud").arg(m_settings.baud));
    if (!m_port.setDataBits(m_settings.dataBits))
        return refusal(QStringLiteral("%1 data bits").arg(static_cast<int>(m_settings.dataBits)));
    if (!m_port.setParity(m_settings.parity))
        return refusal(QStringLiteral("its parity"));
    if (!m_port.setStopBits(m_settings.stopBits))
        return refusal(QStringLiteral("its stop bits"));
    if (!m_port.setFlowControl(m_settings.flow))
        return refusal(QStringLiteral("its flow control"));
    return {};
}

bool SerialSession::send(const QByteArray &bytes)
{
    if (!write(bytes))
        return false;
    if (m_log)
        m_log->dump(serialDumpTitle(device(), true), bytes.constData(),
                    static_cast<quint32>(bytes.size()));
    return true;
}

bool SerialSession::sendPiece(const QByteArray &bytes)
{
    return write(bytes);
}

// A device that holds the line (flow control) would have Qt buffer without end: past a limit
// a send is refused.
bool SerialSession::write(const QByteArray &bytes)
{
    if (m_ended || !m_port.isOpen()) {
        m_lastMessage = QStringLiteral("Serial port %1 is closed").arg(device());
        return false;
    }
    if (m_port.bytesToWrite() > sendBacklogLimit) {
        say(QStringLiteral("send refused: %1 bytes still wait to be sent")
                .arg(m_port.bytesToWrite()));
        return false;
    }
    if (m_port.write(bytes) != bytes.size()) {
        say(QStringLiteral("failed to send data to serial port %1: %2")
                .arg(device(), m_port.errorString()));
        return false;
    }
    m_taken += bytes.size();
    return true;
}

qint64 SerialSession::bytesToWrite() const
{
    return m_port.isOpen() ? m_port.bytesToWrite() : 0;
}

// What waits in Qt's buffer (the answer to the entry that reached a count) goes out first; the
// system's close then lets the device take what the system holds.
void SerialSession::close()
{
    if (m_ended)
        return;
    endEntry();
    m_ended = true;
    m_port.disconnect(this);
    while (m_port.bytesToWrite() > 0 && m_port.waitForBytesWritten(closeWaitMs)) { }
    const qint64 unsent = m_port.bytesToWrite();
    m_port.close();
    say(unsent == 0 ? QStringLiteral("Serial port %1 closed!").arg(device())
                    : QStringLiteral("Serial port %1 closed with %2 bytes not sent: it took none "
                                     "for %3 ms")
                          .arg(device())
                          .arg(unsent)
                          .arg(closeWaitMs));
}

// Qt raises readyRead only for bytes new to its buffer: whatever waits is taken now. An entry
// that reaches its size is logged at once, the rest after the gap.
void SerialSession::readAll()
{
    while (!m_ended && m_port.bytesAvailable() > 0) {
        const QByteArray part = m_port.read(maxEntry - m_entry.size());
        if (part.isEmpty())
            break;
        m_entry += part;
        if (m_entry.size() >= maxEntry)
            endEntry();
    }
    if (!m_entry.isEmpty())
        m_gap.start();
}

void SerialSession::endEntry()
{
    m_gap.stop();
    if (m_entry.isEmpty())
        return;
    const QByteArray entry = std::exchange(m_entry, {});
    if (m_log)
        m_log->dump(serialDumpTitle(device(), false), entry.constData(),
                    static_cast<quint32>(entry.size()));
    emit received(entry);
}

// A read or write that fails ends the session: the device went (an adapter pulled), or it can
// no longer be used. What came before is logged first.
void SerialSession::failed(QSerialPort::SerialPortError error)
{
    if (m_ended || error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    readAll();
    endEntry();
    // A terminal's read fails once its device has gone, and Qt's text then is often the
    // system's last, unrelated one.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || !QFileInfo::exists(device());
    end(gone ? QStringLiteral("Serial port %1 vanished: the device is gone").arg(device())
             : QStringLiteral("Serial port %1 failed: %2").arg(device(), m_port.errorString()));
}

void SerialSession::end(const QString &why)
{
    m_ended = true;
    m_port.disconnect(this);
    m_port.close();
    say(why);
    emit ended(why);
}

void SerialSession::say(const QString &text)
{
    m_lastMessage = text;
    if (m_log)
        m_log->message(text);
}
