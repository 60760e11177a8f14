// A serial port of a server: entries logged and answered.
#include "serveserialport.h"

#include "clilog.h"
#include "serialsession.h"
#include "serveanswers.h"

#include <QTimer>

ServeSerialPort::ServeSerialPort(CliLog &log, ServeAnswers &answers, const SerialSettings &settings,
                                 QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_answers(answers)
    , m_session(std::make_unique<SerialSession>(&log, settings))
{
    connect(m_session.get(), &SerialSession::opened, this, &ServeSerialPort::opened);
    connect(m_session.get(), &SerialSession::ended, this, &ServeSerialPort::ended);
    // The entry is counted once answered: the one that reaches the count has its reply.
    connect(m_session.get(), &SerialSession::received, this, [this](const QByteArray &entry) {
        take(entry);
        emit received();
    });
}

ServeSerialPort::~ServeSerialPort()
{
    m_session->disconnect(this);
}

const QString &ServeSerialPort::device() const
{
    return m_session->device();
}

void ServeSerialPort::open()
{
    m_session->open();
}

void ServeSerialPort::close()
{
    m_session->close();
}

void ServeSerialPort::take(const QByteArray &entry)
{
    ServeAnswers::Reply answer;
    if (!m_answers.respond(entry, false, m_log, answer))
        return;
    const QByteArray &wire = answer.wire;
    if (!answer.error.isEmpty()) {
        m_log.message(QStringLiteral("no reply on serial port %1: %2").arg(device(), answer.error));
        return;
    }
    if (answer.delayMs == 0) {
        reply(wire);
        return;
    }
    if (m_delayed >= maxDelayedReplies) {
        m_log.message(QStringLiteral("reply on serial port %1 dropped: %2 replies wait for their "
                                     "delay")
                          .arg(device())
                          .arg(m_delayed));
        return;
    }
    ++m_delayed;
    QTimer::singleShot(answer.delayMs, this, [this, wire] {
        --m_delayed;
        reply(wire);
    });
}

// A reply the port does not take is said by the session; the server goes on.
void ServeSerialPort::reply(const QByteArray &wire)
{
    m_session->send(wire);
}
