// Output, endings, connection taking and pacing shared by the bench's peer programs.

#include "peerio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // Standard output into a pipe is buffered in blocks, so without the flush a script reading
    // along would get the line late.
    std::fflush(stdout);
}

void fail(const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(why));
    std::exit(1);
}

QString endpointText(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char(':') + QString::number(port);
}

double positiveNumber(const QCommandLineParser &options, const QString &name)
{
    bool ok = false;
    const double value = options.value(name).toDouble(&ok);
    // A missing or unparsable value leaves ok false; zero parses but is refused here, along with
    // negatives.
    if (!ok || value <= 0)
        fail(QStringLiteral("--") + name + QStringLiteral(" needs a positive number"));
    return value;
}

std::unique_ptr<QTcpSocket> acceptOne(QTcpServer &server, quint16 port, int waitMs)
{
    if (!server.listen(QHostAddress::AnyIPv4, port))
        fail(server.errorString());
    // The port comes from the server, not the argument, which may be 0.
    report(QStringLiteral("listening tcp ") + QString::number(server.serverPort()));
    if (!server.waitForNewConnection(waitMs))
        fail(QStringLiteral("nobody connected"));
    // The socket remains the server's child: the caller must drop the returned pointer before the
    // server is destroyed, or the socket is deleted twice.
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    report(QStringLiteral("connected from ")
           + endpointText(socket->peerAddress(), socket->peerPort()));
    return socket;
}

namespace {
constexpr double nsPerSecond = 1e9;
constexpr double nsPerMs = 1e6;
} // namespace

Pace::Pace(double rate)
    : m_rate(rate)
{
    m_clock.start();
}

void Pace::awaitItem(qint64 index)
{
    // Counted from the start, not from the previous item, so delays don't add up: at a rate of 50,
    // item 3 is due at 60 ms however late item 2 was.
    const auto dueNs = static_cast<qint64>(index * nsPerSecond / m_rate);
    const qint64 aheadNs = dueNs - m_clock.nsecsElapsed();
    if (aheadNs > 0)
        QThread::usleep(static_cast<unsigned long>(aheadNs / 1000));
    // Read again after the sleep, so oversleeping counts as lateness too.
    m_behindNs = std::max(m_behindNs, m_clock.nsecsElapsed() - dueNs);
}

double Pace::behindMs() const
{
    return m_behindNs / nsPerMs;
}

double Pace::seconds() const
{
    return m_clock.nsecsElapsed() / nsPerSecond;
}
