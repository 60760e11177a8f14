#pragma once

#include "command.h"
#include "convertersimulation.h"
#include "interrupts.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

class CommandLine;
class QNetworkAddressEntry;
class QNetworkDatagram;

// simulate converter: a stand-in converter on UDP 12166 that answers the n2c calls as a real
// one does and keeps what n2c.set gives it, logging every datagram and every answer, until
// --seconds or Ctrl+C. It only answers, and only to the sender of a call.
class SimulateCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        ConverterSimulation::Settings converter;
        QHostAddress bind {QHostAddress::AnyIPv4};
        qint64 seconds = 0; // 0: until Ctrl+C
    };

    SimulateCommand(const Settings &settings, LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    static bool readRecord(CommandLine &line, QJsonObject &record);

    void readDatagrams();
    void take(const QNetworkDatagram &datagram, const QList<QNetworkAddressEntry> &cards);
    void logReceived(const QNetworkDatagram &datagram);
    void logSent(const QNetworkDatagram &request, const QByteArray &answer);
    void logNote(const QString &key, const QJsonValue &value, const QString &text);

    ConverterSimulation m_converter;
    const QHostAddress m_bind;
    const qint64 m_seconds;
    QUdpSocket m_socket;
    QTimer m_timer;
    Interrupts m_interrupts;
};
