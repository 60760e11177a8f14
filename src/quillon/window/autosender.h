#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QSpinBox;
class QTimer;

// Repeats the timed buffer on an interval. While it runs, the buffer, its interval and its json
// box cannot change and the Start button reads "stop". The page says whether a start may happen
// and sends each tick; a tick with nothing to send on simply goes nowhere.
class AutoSender : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAbstractButton *button = nullptr; // starts and stops
        QLineEdit *buffer = nullptr;
        QSpinBox *interval = nullptr; // milliseconds
        QAbstractButton *json = nullptr; // ticked: the buffer is a JSON call, else raw bytes
    };
    using Send = std::function<void(const QByteArray &data, const QString &encoding)>;

    // The timer is made as a child of timerParent (the page), so the page owns every timer
    // it runs.
    explicit AutoSender(const Controls &controls, Send send, QObject *timerParent,
                        QObject *parent = nullptr);

    bool isRunning() const { return autoTimer != nullptr; }
    // Stops a running auto-send; otherwise starts one if allowed and the buffer holds something.
    void toggle(bool startAllowed);
    void stop();
    void sendOnce();

private:
    void start();
    void showRunning(bool running);

    Controls m_controls;
    Send m_send;
    QObject *m_timerParent = nullptr;
    QTimer *autoTimer = nullptr; // exists exactly while auto-send runs
};
