// The stand-in player on a peer host, as the workbench's tests start and read it.
#include "playerpeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

Player::Player(quint16 port, const QStringList &options, PeerHost host)
    : PeerProgram(QStringLiteral(QUILLON_CLI),
                  QStringList {QStringLiteral("simulate"), QStringLiteral("player"),
                               QStringLiteral("--json"), QStringLiteral("--port"),
                               QString::number(port)}
                      + options,
                  host, QProcess::MergedChannels)
    , m_port(port)
{
}

// The player listens on UDP last; that line comes on its standard error.
bool Player::ready() const
{
    const QString listening = QStringLiteral("listening on UDP port %1").arg(m_port);
    for (const QString &line : lines()) {
        if (line.endsWith(listening))
            return true;
    }
    return false;
}

// A received entry's title is "[TCP]ip:port --->"; the lines were kept as Latin-1, which
// toLatin1 gives back as the log's UTF-8.
QList<Heard> Player::heard() const
{
    static const QRegularExpression received(QStringLiteral(R"(^\[(TCP|UDP)\](\S+) --->$)"));
    QList<Heard> entries;
    for (const QString &line : lines()) {
        const QJsonObject entry = QJsonDocument::fromJson(line.toLatin1()).object();
        const QRegularExpressionMatch title
            = received.match(entry.value(QLatin1String("title")).toString());
        if (!title.hasMatch())
            continue;
        entries.append(
            {title.captured(1).toLower(), title.captured(2),
             QByteArray::fromHex(entry.value(QLatin1String("hex")).toString().toLatin1())});
    }
    return entries;
}

QString Player::senderOf(const char *kind, const QByteArray &bytes) const
{
    for (const Heard &entry : heard()) {
        if (entry.kind == QLatin1String(kind) && entry.bytes == bytes)
            return entry.sender;
    }
    return {};
}
