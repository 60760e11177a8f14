#pragma once

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTimer>

class ConverterLink;

// Who answers n2c.info: the broadcast on every card and the query to each address given (a
// converter behind a router that no broadcast reaches), gathered for a wait. One entry per UUID
// and address, in the order of first answer, holding the latest record.
class ConverterSurvey : public QObject
{
    Q_OBJECT

public:
    struct Found
    {
        QString uuid;
        QString ip;
        QJsonObject record;
    };

    explicit ConverterSurvey(ConverterLink &link, QObject *parent = nullptr);

    void run(bool broadcast, const QList<QHostAddress> &addresses, qint64 waitMs);
    // Ends the wait now.
    void stop();

    const QList<Found> &found() const { return m_found; }
    QList<Found> withUuid(const QString &uuid) const;
    const Found *at(const QString &ip) const;

signals:
    void answered(const Found &found);
    void finished();

private:
    void take(const QString &uuid, const QJsonObject &record);

    ConverterLink &m_link;
    QTimer m_timer;
    QList<Found> m_found;
    // Indexes into m_found, so that a site's thousands of rows each find theirs at once.
    QHash<QString, QList<int>> m_byUuid;
    QHash<QString, int> m_byIp; // the first to answer from each address
};
