#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QCommandLineParser;
class QHostAddress;
class QTcpServer;
class QTcpSocket;

// What the benchmarks' own programs share: one flushed line per event on standard output, for
// the script that reads them as they come, and an end with the reason on standard error. Both
// need the application object made.
void report(const QString &line);
[[noreturn]] void fail(const QString &why);

QString endpointText(const QHostAddress &address, quint16 port);
// The option's value, which must be a positive number.
double positiveNumber(const QCommandLineParser &options, const QString &name);

// Listens on every IPv4 address at port (0: the system's choice) and takes the first connection
// within waitMs, reporting "listening tcp PORT" and "connected from IP:PORT".
std::unique_ptr<QTcpSocket> acceptOne(QTcpServer &server, quint16 port, int waitMs);

// An even pace of rate items a second from the pace's making: each item waits for its time, and
// the pace keeps the most an item came late.
class Pace
{
public:
    explicit Pace(double rate);

    void awaitItem(qint64 index);
    double behindMs() const;
    double seconds() const;

private:
    const double m_rate;
    QElapsedTimer m_clock;
    qint64 m_behindNs = 0;
};
