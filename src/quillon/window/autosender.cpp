// The page's auto-send: the timed buffer, sent at once and then on every interval.
#include "autosender.h"

#include "framing.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <utility>

AutoSender::AutoSender(const Controls &controls, Send send, QObject *timerParent, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_send(std::move(send))
    , m_timerParent(timerParent)
{
}

// The flag gates only a start, so a running auto-send can still be stopped after the channel is
// gone.
void AutoSender::toggle(bool startAllowed)
{
    if (isRunning())
        stop();
    else if (startAllowed && !m_controls.buffer->text().isEmpty())
        start();
}

void AutoSender::stop()
{
    if (!isRunning())
        return;
    showRunning(false);
    delete autoTimer;
    autoTimer = nullptr;
}

void AutoSender::start()
{
    showRunning(true);
    autoTimer = new QTimer(m_timerParent);
    connect(autoTimer, &QTimer::timeout, this, &AutoSender::sendOnce);
    sendOnce();
    // The interval is read once, which is enough because its box stays disabled until the stop.
    // With 500, sends fall at about 0, 500 and 1000 ms.
    autoTimer->start(m_controls.interval->value());
}

void AutoSender::sendOnce()
{
    m_send(m_controls.buffer->text().toUtf8(),
           encodingText(encodingOfJsonBox(m_controls.json->isChecked())));
}

// What is sent cannot change while auto-send runs.
void AutoSender::showRunning(bool running)
{
    // The context is named explicitly because tr() here would look the words up under AutoSender.
    m_controls.button->setText(running ? QCoreApplication::translate("ClientForm", "stop")
                                       : QCoreApplication::translate("ClientForm", "start"));
    // The button is left out of the list, since it must stay clickable to stop the run.
    for (QWidget *input :
         std::initializer_list<QWidget *> {m_controls.interval, m_controls.buffer, m_controls.json})
        input->setEnabled(!running);
}
