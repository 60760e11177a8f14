#pragma once

#include <QObject>

class QSocketNotifier;

// Ctrl+C (SIGINT) and SIGTERM as a signal on the event loop. The handler only writes a byte to
// a socket pair, which is all a signal handler may safely do; the notifier on the other end
// reports it when the loop gets its turn. One per program.
class Interrupts : public QObject
{
    Q_OBJECT

public:
    explicit Interrupts(QObject *parent = nullptr);
    ~Interrupts() override;

signals:
    void interrupted();

private:
    void take();

    QSocketNotifier *m_notifier = nullptr;
};
