#pragma once

#include "command.h"
#include "converterlink.h"
#include "convertersurvey.h"

#include <QHostAddress>
#include <QSet>
#include <QTimer>

#include <functional>

class CommandLine;

// What the converter commands share: finding the one converter named by its UUID (found by the
// broadcast and the --address queries) or by its IP (asked directly), awaiting acknowledgements,
// and the second look after a restart.
class ConverterCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        QString name; // UUID or IP
        QList<QHostAddress> addresses;
        qint64 waitMs = 2000;
        qint64 restartDelayMs = 30000;
    };

    ConverterCommand(const Settings &settings, LineOutput &output);

    // --wait, --address and, with the restart, --restart-delay.
    static void declareCommon(CommandLine &line, bool restarts);
    static bool readCommon(CommandLine &line, bool restarts, Settings &settings);

protected:
    using Then = std::function<void()>;
    using Act = std::function<void(const ConverterSurvey::Found &target)>;

    // Finds the converter the settings name and acts on it; fails when none or two answer.
    void findTarget(const Act &act);

    const Settings &settings() const { return m_settings; }
    ConverterLink &link() { return m_link; }
    ConverterSurvey &survey() { return m_survey; }

    // Runs then once every address of ips acknowledged call, or the wait ran out; acknowledged()
    // tells who did.
    void awaitAcknowledgements(const QString &call, const QStringList &ips, const Then &then);
    bool acknowledged(const QString &ip) const { return m_acknowledged.contains(ip); }
    // After the restart delay, asks each address for its record again and runs then once all
    // answered or the wait ran out; survey().at(ip) holds what came.
    void lookAgain(const QStringList &ips, const Then &then);
    void failUnacknowledged(const QString &call, const QString &ip);
    // The acknowledgement line of one converter.
    void printAcknowledgement(const QString &call, const QString &ip);

private:
    void resolved(const Act &act);
    void finishWait();

    const Settings m_settings;
    ConverterLink m_link;
    ConverterSurvey m_survey;
    QTimer m_timer;
    QString m_awaitedCall;
    QSet<QString> m_awaited; // addresses: sets, as a site has hundreds
    QSet<QString> m_acknowledged;
    Then m_then;
};
