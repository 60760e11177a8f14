// The clock that stamps log entries: local time, looked up cheaply, or a test's clock.
#include "entryclock.h"

namespace {

constexpr qint64 msPerSecond = 1000;

} // namespace

EntryClock::EntryClock()
    : m_clock([this] { return localNow(); })
{
}

QDateTime EntryClock::now()
{
    return m_clock();
}

void EntryClock::setClock(const Clock &clock)
{
    m_clock = clock;
}

// Local time costs a look-up of the time zone per call, a good part of an entry's time; the
// offset from UTC changes only on a whole second, so it is looked up once a second.
QDateTime EntryClock::localNow()
{
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = msecs / msPerSecond;
    if (second != m_offsetSecond) {
        m_offsetSecond = second;
        m_utcOffset = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_utcOffset);
}
