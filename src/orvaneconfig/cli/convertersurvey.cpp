// Gathering the converters that answer the n2c.info query, by broadcast and by address.
#include "convertersurvey.h"

#include "converterlink.h"

ConverterSurvey::ConverterSurvey(ConverterLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    // The running timer is also the sign that a wait is open: take() and stop() do nothing without
    // it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConverterSurvey::finished);
    connect(&m_link, &ConverterLink::converterAnswered, this, &ConverterSurvey::take);
}

void ConverterSurvey::run(bool broadcast, const QList<QHostAddress> &addresses, qint64 waitMs)
{
    // Starting again during a wait drops what was gathered and restarts the timer, so the two runs
    // end in one finished().
    m_found.clear();
    m_byUuid.clear();
    m_byIp.clear();
    if (broadcast)
        m_link.search();
    for (const QHostAddress &address : addresses)
        m_link.query(address);
    m_timer.start(static_cast<int>(waitMs));
}

void ConverterSurvey::stop()
{
    if (!m_timer.isActive())
        return;
    // A stopped timer sends no timeout, so finished() has to be emitted here.
    m_timer.stop();
    emit finished();
}

QList<ConverterSurvey::Found> ConverterSurvey::withUuid(const QString &uuid) const
{
    QList<Found> found;
    for (const int index : m_byUuid.value(uuid))
        found << m_found.at(index);
    return found;
}

const ConverterSurvey::Found *ConverterSurvey::at(const QString &ip) const
{
    const int index = m_byIp.value(ip, -1);
    // The pointer leads into m_found: use it at once, as the next new answer or run() may leave it
    // dangling.
    return index < 0 ? nullptr : &m_found.at(index);
}

// Answers outside a wait (late ones, or those of a search of the window) are not gathered.
void ConverterSurvey::take(const QString &uuid, const QJsonObject &record)
{
    if (!m_timer.isActive())
        return;
    // The address is the one the record reports; a record without an "ip" text is filed under the
    // empty address.
    const Found found {uuid, record.value(QLatin1String("ip")).toString(), record};
    QList<int> &sameUuid = m_byUuid[uuid];
    for (const int index : qAsConst(sameUuid)) {
        if (m_found.at(index).ip == found.ip) {
            m_found[index].record = record;
            emit answered(found);
            return;
        }
    }
    // The size before the append is the index the new entry gets: with two entries held, the third
    // is filed as 2. Both hashes must therefore be filled before m_found grows.
    sameUuid << m_found.size();
    if (!m_byIp.contains(found.ip))
        m_byIp.insert(found.ip, m_found.size());
    m_found << found;
    emit answered(found);
}
