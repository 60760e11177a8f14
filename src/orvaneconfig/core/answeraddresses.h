#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The addresses each converter answered from since the last search, in the order they first
// came. One UUID at two addresses is a converter with two cards, or two units that share a UUID:
// its record holds only the address of its latest answer, so the user is told of the others.
class AnswerAddresses
{
public:
    // Per UUID: enough to show a twin, and a flood of forged senders cannot grow it further.
    static constexpr int keptPerUuid = 8;

    void clear();
    void note(const QString &uuid, const QString &address);
    QStringList of(const QString &uuid) const;

private:
    QHash<QString, QStringList> m_addresses;
};
