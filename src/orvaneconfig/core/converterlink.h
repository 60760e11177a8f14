#pragma once

#include "slicedloop.h"

#include <QJsonObject>
#include <QObject>
#include <QUdpSocket>

// The configurator's one UDP socket to the converters: sends the n2c calls and reports what
// comes back. Bound by its first send to 0.0.0.0 and a port of the system's choice, which it
// keeps: converters answer to the port a request came from.
//
// Every datagram waiting is read in one go, in slices of time, and each answer is reported as it
// is read; drained() follows once nothing waits any more. A slot must not run a modal loop (a
// dialog's exec()): the socket would get no read notification until it returns. Queue it.
class ConverterLink : public QObject
{
    Q_OBJECT

public:
    explicit ConverterLink(QObject *parent = nullptr);

    QUdpSocket &socket() { return m_socket; }

    // One datagram from the socket; a failure is traced, nothing else.
    void sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port);

    // The n2c.info query to every broadcast target.
    void search();
    // The n2c.info query to one address: a converter's, or the broadcast address of a subnet
    // that no broadcast from here reaches. Its answers are reported as the search's are.
    void query(const QHostAddress &address);
    // The calls to one converter, at its address.
    void set(const QHostAddress &converter, int baud, const QString &pluginName);
    void uploadLog(const QHostAddress &converter);
    void update(const QHostAddress &converter);
    void factory(const QHostAddress &converter);

    // Reads the datagrams waiting; the socket's read notification calls it.
    void readDatagrams();

signals:
    // An n2c.info answer: record is its "arg" with "ip" set to the text of the address it came
    // from; uuid is the record's "uuid" text, "" when absent or not a string.
    void converterAnswered(const QString &uuid, const QJsonObject &record);
    // An answer whose "ack" names another call than n2c.info; ip is the text of the address it
    // came from.
    void acknowledged(const QString &call, const QString &ip);
    // A read found nothing waiting: every answer that came before is reported.
    void drained();

private:
    bool readOne();
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender);

    QUdpSocket m_socket;
    SlicedLoop m_reading;
};
