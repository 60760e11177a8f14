// The rules a server answers by, and how their replies go on the wire.
#include "serveanswers.h"

#include "clilog.h"
#include "codec.h"
#include "framedecoder.h"

#include <utility>

// Turns one received unit into the bytes to send back. respond() parses the unit, logs it if
// framed, and passes it to answer(), which asks the rules, then adds the device frame and last the
// TCP length prefix. It sends nothing itself: the caller gets the wire bytes, a delay, or an
// error.
ServeAnswers::ServeAnswers(ReplyRules rules, const Settings &settings)
    : m_rules(std::move(rules))
    , m_settings(settings)
{
}

bool ServeAnswers::respond(const QByteArray &unit, bool tcp, CliLog &log, Reply &reply)
{
    const ReplyRequest request = ReplyRequest::fromUnit(unit);
    if (request.framed)
        log.message(QStringLiteral("frame on channel %1: %2")
                        .arg(request.channel)
                        .arg(QString::fromUtf8(request.payload)));
    return hasRules() && answer(request, tcp, reply);
}

bool ServeAnswers::answer(const ReplyRequest &request, bool tcp, Reply &reply)
{
    reply.error.clear();
    ReplyRules::Answer answer;
    if (!m_rules.answer(request, answer))
        return false;
    reply.delayMs = answer.delayMs;
    QByteArray &wire = reply.wire;
    wire = answer.bytes;
    // With frameLikeRequest, a request framed on channel 7 is answered on 7 and an unframed one
    // gets -1, no frame.
    const int channel = !m_settings.frameLikeRequest ? m_settings.frameChannel
        : request.framed                             ? request.channel
                                                     : -1;
    if (channel >= 0) {
        if (!fitsInCount(wire.size() + frameOverhead)) {
            reply.error = tooLongToSend(wire.size() + frameOverhead);
            return true;
        }
        wire = buildFrame(wire, channel);
    }
    if (tcp && !m_settings.raw) {
        if (!fitsInCount(wire.size())) {
            reply.error = tooLongToSend(wire.size());
            return true;
        }
        // High byte first, counting the frame but not the prefix: 300 bytes give 1 and 44.
        QByteArray prefix(lengthPrefixSize, '\0');
        prefix[0] = static_cast<char>((wire.size() >> 8) & 0xFF);
        prefix[1] = static_cast<char>(wire.size() & 0xFF);
        wire.prepend(prefix);
    }
    return true;
}
