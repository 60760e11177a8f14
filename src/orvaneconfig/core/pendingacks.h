#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

class QTimer;

// The commands sent that wait for their acknowledgement. Each wait ends when the converter
// acknowledges its call, or is given up after the timeout and reported: a converter that says
// nothing must not leave the user guessing.
class PendingAcks : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout {5000};

    explicit PendingAcks(QObject *parent = nullptr);

    // For the waits that start from now on.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    void expect(const QHostAddress &converter, const QString &call);
    // Ends the oldest wait for this call at this converter; failing that, the oldest for this
    // call at any converter, since a converter with more than one address may answer from
    // another one. An acknowledgement nothing waits for ends nothing.
    void acknowledge(const QHostAddress &converter, const QString &call);

    int size() const { return m_waits.size(); }

signals:
    // converter: the address the call went to, as text.
    void unanswered(const QString &converter, const QString &call);

private:
    struct Wait
    {
        QHostAddress converter;
        QString call;
        QTimer *timer = nullptr; // owned by this object; deleted when the wait ends
    };

    int oldestWait(const QString &call, const QHostAddress *converter) const;
    void end(int index);
    void giveUp(const QTimer *timer);

    std::chrono::milliseconds m_timeout = defaultTimeout;
    QList<Wait> m_waits; // oldest first
};
