#pragma once

#include "replyrules.h"

#include <QByteArray>
#include <QString>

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

    // The wire bytes answering unit and their delay; false when no rule answers. error is set
    // when a rule answered with a reply too long to frame or prefix: nothing goes.
    bool answer(const ReplyRequest &request, bool tcp, QByteArray &wire, qint64 &delayMs,
                QString &error);

private:
    ReplyRules m_rules;
    const Settings m_settings;
};
