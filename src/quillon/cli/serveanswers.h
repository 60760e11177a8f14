#pragma once

#include "replyrules.h"

#include <QByteArray>
#include <QString>

class CliLog;

// How a server answers each unit a peer sends: by its rules, the reply then framed when asked
// and, over TCP unless raw, behind the two-byte length prefix, as the devices speak.
class ServeAnswers
{
public:
    struct Settings
    {
        bool raw = false; // TCP: no length prefix, each read is a unit
        int frameChannel = -1; // -1: replies go unframed
        // A reply to a device frame goes framed on that frame's channel, any other as it is;
        // frameChannel is then not used.
        bool frameLikeRequest = false;
    };

    ServeAnswers(ReplyRules rules, const Settings &settings);
    Q_DISABLE_COPY_MOVE(ServeAnswers)

    bool isRaw() const { return m_settings.raw; }
    bool hasRules() const { return !m_rules.isEmpty(); }

    struct Reply
    {
        QByteArray wire;
        qint64 delayMs = 0;
        // Set when a rule answered with a reply too long to frame or prefix: nothing goes.
        QString error;
    };

    // One unit a peer sent: logged decoded when it is a device frame, then answered by the
    // rules. False when no rule answers.
    bool respond(const QByteArray &unit, bool tcp, CliLog &log, Reply &reply);

private:
    bool answer(const ReplyRequest &request, bool tcp, Reply &reply);

    ReplyRules m_rules;
    const Settings m_settings;
};
