#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>

class QNetworkAddressEntry;

// A stand-in converter without its socket: the record it reports, and what it makes of one
// datagram. It answers n2c.info with its record and acknowledges the other n2c calls; n2c.set
// changes the record's "baud" and "pluginName" when it holds settings a converter takes.
// Everything in a datagram is checked before it is used; anything else gets no answer.
class ConverterSimulation
{
public:
    struct Settings
    {
        QJsonObject record; // what n2c.info reports
        int acks = 1; // acknowledgements of each command (0: none, as a converter that is deaf)
        bool keepsSettings = true; // false: n2c.set is acknowledged, and nothing kept
    };

    // What one datagram came to.
    struct Outcome
    {
        QString call; // the converter call it was; empty when it was none
        QList<QByteArray> answers; // each to go back to the sender, in order
        QString refusal; // why it got no answer, for the log; empty when answered
        bool kept = false; // n2c.set changed the record
    };

    explicit ConverterSimulation(const Settings &settings);

    Outcome take(const QByteArray &datagram);
    const QJsonObject &record() const { return m_settings.record; }

    // Whether an answer to this sender reaches one host alone: not a broadcast address (the
    // limited one or a card's, among entries), not a multicast one, not port 0. No host sends
    // from such an address; a datagram that claims one would turn the answer into a broadcast.
    static bool reachesOneHost(const QHostAddress &sender, int port,
                               const QList<QNetworkAddressEntry> &entries);

private:
    QString refusalOfSet(const QJsonObject &arg) const;

    Settings m_settings;
};
