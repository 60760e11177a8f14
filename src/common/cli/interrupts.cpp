// Ctrl+C and SIGTERM turned into a signal on the event loop through a socket pair.
#include "interrupts.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pair[2] = {-1, -1}; // written by the handler, read by the notifier

void onSignal(int)
{
    const char byte = 1;
    // Nothing to do when it fails: one byte already waiting says the same.
    [[maybe_unused]] const ssize_t written = ::write(pair[0], &byte, 1);
}

void handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

Interrupts::Interrupts(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return; // the signals then end the program as they would anyway
    m_notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Interrupts::take);
    handle(SIGINT, onSignal);
    handle(SIGTERM, onSignal);
}

Interrupts::~Interrupts()
{
    if (!m_notifier)
        return;
    handle(SIGINT, SIG_DFL);
    handle(SIGTERM, SIG_DFL);
    delete m_notifier;
    ::close(pair[0]);
    ::close(pair[1]);
    pair[0] = pair[1] = -1;
}

void Interrupts::take()
{
    char bytes[16];
    [[maybe_unused]] const ssize_t read = ::read(pair[1], bytes, sizeof bytes);
    emit interrupted();
}
