// Which addresses each converter answered from, so that a UUID seen at two is shown as such.
#include "answeraddresses.h"

void AnswerAddresses::clear()
{
    m_addresses.clear();
}

void AnswerAddresses::note(const QString &uuid, const QString &address)
{
    QStringList &addresses = m_addresses[uuid];
    if (addresses.size() < keptPerUuid && !addresses.contains(address))
        addresses.append(address);
}

QStringList AnswerAddresses::of(const QString &uuid) const
{
    return m_addresses.value(uuid);
}
