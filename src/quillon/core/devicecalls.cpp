// The device calls the panel and the search send, as the devices expect their texts.
#include "devicecalls.h"

#include <QCoreApplication>

#include <iterator>

namespace DeviceCalls {

namespace {

    // One audio source of the source button's cycle: the label it acts on, the source it selects
    // and the label it leaves.
    struct SourceCycleStep
    {
        const char *label;
        int source;
        const char *next;
    };

    // Taken in order; a label that matches none of the first five takes the last step.
    // The labels are the page's, marked so that the catalogue tools see them.
    constexpr SourceCycleStep sourceCycle[] = {
        {QT_TRANSLATE_NOOP("ClientForm", "云音乐"), 5, QT_TRANSLATE_NOOP("ClientForm", "AUX")},
        {QT_TRANSLATE_NOOP("ClientForm", "AUX"), 4, QT_TRANSLATE_NOOP("ClientForm", "本地")},
        {QT_TRANSLATE_NOOP("ClientForm", "本地"), 0, QT_TRANSLATE_NOOP("ClientForm", "FM")},
        {QT_TRANSLATE_NOOP("ClientForm", "FM"), 1, QT_TRANSLATE_NOOP("ClientForm", "网络电台")},
        {QT_TRANSLATE_NOOP("ClientForm", "网络电台"), 3, QT_TRANSLATE_NOOP("ClientForm", "AUX2")},
        {nullptr, 2, QT_TRANSLATE_NOOP("ClientForm", "云音乐")},
    };

    QString pageText(const char *text)
    {
        return QCoreApplication::translate("ClientForm", text);
    }

    QString sourcePiece(int source)
    {
        return source < 0 ? QString() : QStringLiteral(R"(, "source":%1)").arg(source);
    }

    // The url call has its own spelling, without the blank.
    QString tmpPiece(bool tmp, bool compact)
    {
        const QString piece
            = tmp ? QStringLiteral(R"(, "tmp":true)") : QStringLiteral(R"(, "autoOpen":true)");
        return compact ? QString(piece).remove(1, 1) : piece;
    }

    QString volumePiece(int volume)
    {
        return volume > 0 ? QStringLiteral(R"(, "volume":%1)").arg(volume) : QString();
    }

    // The pieces go in one pass, so a "%2" in an item is sent as it stands.
    QString play(const QString &callTemplate, const QString &item, const PlayOptions &options)
    {
        return callTemplate.arg(item, sourcePiece(options.source), tmpPiece(options.tmp, false),
                                volumePiece(options.volume));
    }

} // namespace

QString setSource(int source)
{
    return QStringLiteral(R"({"call":"player.setSource", "arg":{"source": %1}})").arg(source);
}

QString setVolume(int volume)
{
    return QStringLiteral(R"({"call":"player.setVolume","arg":{"volume": %1}})").arg(volume);
}

QString seek(int seconds)
{
    return QStringLiteral(R"({"call":"player.seek","arg":{"time": %1}})").arg(seconds);
}

QString playPosition(int position, const PlayOptions &options)
{
    return play(QStringLiteral(R"({"call":"player.play","arg":{"pos":%1%2%3%4}})"),
                QString::number(position), options);
}

QString playId(int id, const PlayOptions &options)
{
    return play(QStringLiteral(R"({"call":"player.play","arg":{"id":%1%2%3%4}})"),
                QString::number(id), options);
}

QString playUrl(const QString &url, const QString &album, const PlayOptions &options)
{
    const QString albumPiece
        = album.isEmpty() ? QString() : QStringLiteral(R"(, "albumUrl":"%1")").arg(jsonText(album));
    return QStringLiteral(R"({"call":"player.play","arg":{"url":"%1"%2%3%4%6}})")
        .arg(jsonText(url), sourcePiece(options.source), tmpPiece(options.tmp, true),
             volumePiece(options.volume), albumPiece);
}

QString searchAndPlay(const QString &name)
{
    return QStringLiteral(
               R"({"call":"player.play","arg":{"autoOpen":true,"name":"%1", "source": 5}})")
        .arg(jsonText(name));
}

SourceStep sourceStep(const QString &label)
{
    const SourceCycleStep *step = std::begin(sourceCycle);
    while (step->label && label != pageText(step->label))
        ++step;
    return {step->source, pageText(step->next)};
}

QString jsonText(const QString &text)
{
    constexpr ushort firstPrintable = 0x20;
    constexpr int escapeDigits = 4;
    constexpr int hexBase = 16;
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\') + c;
        else if (c.unicode() < firstPrintable)
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), escapeDigits, hexBase,
                                                   QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

} // namespace DeviceCalls
