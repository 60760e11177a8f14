// The rules a server answers by, and how their replies go on the wire.
#include "serveanswers.h"

#include "codec.h"
#include "framedecoder.h"

#include <utility>

ServeAnswers::ServeAnswers(ReplyRules rules, const Settings &settings)
    : m_rules(std::move(rules))
    , m_settings(settings)
{
}

bool ServeAnswers::answer(const ReplyRequest &request, bool tcp, QByteArray &wire, qint64 &delayMs,
                          QString &error)
{
    error.clear();
    ReplyRules::Answer answer;
    if (!m_rules.answer(request, answer))
        return false;
    delayMs = answer.delayMs;
    wire = answer.bytes;
    const int channel = !m_settings.frameLikeRequest ? m_settings.frameChannel
        : request.framed                             ? request.channel
                                                     : -1;
    if (channel >= 0) {
        if (!fitsInCount(wire.size() + frameOverhead)) {
            error = tooLongToSend(wire.size() + frameOverhead);
            return true;
        }
        wire = buildFrame(wire, channel);
    }
    if (tcp && !m_settings.raw) {
        if (!fitsInCount(wire.size())) {
            error = tooLongToSend(wire.size());
            return true;
        }
        QByteArray prefix(lengthPrefixSize, '\0');
        prefix[0] = static_cast<char>((wire.size() >> 8) & 0xFF);
        prefix[1] = static_cast<char>(wire.size() & 0xFF);
        wire.prepend(prefix);
    }
    return true;
}
