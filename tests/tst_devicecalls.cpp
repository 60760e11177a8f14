// Tests of the device calls' texts as the panel and the search send them.
#include "devicecalls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using DeviceCalls::PlayOptions;

namespace {
// Quotes, backslashes, placeholders, a slash, control characters and a CJK character.
const QString typed = QString("\"q\" \\b\\ %1%2 /x/\t\x01 ") + QChar(0x7EC3) + "\\";
} // namespace

// QtTest pairs each slot ending in `_data` with the slot of the same name without the ending and
// runs that one once for each row of the table.
class TestDeviceCalls : public QObject
{
    Q_OBJECT

private slots:
    void calls_data();
    void calls();
    void typedTextsStayJson_data();
    void typedTextsStayJson();
    void sourceCycle_data();
    void sourceCycle();
};

// Every call the panel can send, from its inputs, as the exact text that goes out.
void TestDeviceCalls::calls_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("text");

    // Values go into a row in the order of the `addColumn` calls: first the call as built, then
    // the text it must match. The literal is read as UTF-8.
    const auto row = [](const char *name, const QString &call, const char *text) {
        QTest::newRow(name) << call << QString::fromUtf8(text);
    };
    const auto fixed = [&row](const char *name, const char *call) {
        row(name, QString::fromLatin1(call), call);
    };
    using namespace DeviceCalls;
    fixed(R"({"call":"player.playNext"})", playNext);
    fixed(R"({"call":"player.playPrev"})", playPrev);
    fixed(R"({"call":"player.playRandom"})", playRandom);
    fixed(R"({"call":"player.addVolume"})", volumeUp);
    fixed(R"({"call":"player.decVolume"})", volumeDown);
    fixed(R"({"call":"list.mediaList","arg":{"name":"play","begin":0, "size":16}})", playList);
    fixed(R"({"call":"player.playNextAlbum"})", playNextAlbum);
    fixed(R"({"call":"party.set","arg":{"action":3, "autoOpen":true}})", partyOpen);
    fixed(R"({"call":"party.set","arg":{"action":2}})", partyClose);
    fixed(R"({"call":"update.set","arg":{"action": 1}})", update);
    fixed(R"({"call":"channel.info"})", channelInfo);
    fixed(R"({"call":"system.info", "arg":{"devInfo":true,"moreInfo":true}})", systemInfoInDetail);
    fixed(R"({"call":"system.info"})", systemInfo);
    fixed(R"({"call":"channel.open"})", channelOpen);
    fixed(R"({"call":"channel.close"})", channelClose);
    fixed(R"({"call":"player.resume"})", resume);
    fixed(R"({"call":"player.pause"})", pause);
    fixed(R"({"call":"player.setMute", "arg":{"mute": true}})", muteOn);
    fixed(R"({"call":"player.setMute", "arg":{"mute": false}})", muteOff);

    row("source 5", setSource(5), R"({"call":"player.setSource", "arg":{"source": 5}})");
    row("volume 120", setVolume(120), R"({"call":"player.setVolume","arg":{"volume": 120}})");
    row("seek 40", seek(40), R"({"call":"player.seek","arg":{"time": 40}})");

    // In order: source, tmp, volume. As the rows below show, volume 0 leaves the `volume` key out,
    // and `tmp` false sends `autoOpen` where true sends `tmp`.
    const PlayOptions defaults {0, false, 0};
    // The comparison is exact, so spacing counts: `playPosition` and `playId` put a space after
    // the source's comma, `playUrl` does not.
    row("pos, defaults", playPosition(7, defaults),
        R"({"call":"player.play","arg":{"pos":7, "source":0, "autoOpen":true}})");
    row("pos, volume, tmp, source", playPosition(0, {5, true, 30}),
        R"({"call":"player.play","arg":{"pos":0, "source":5, "tmp":true, "volume":30}})");
    // Source 0 is a real source and is sent, so -1 is the value that leaves the key out.
    row("pos, no source", playPosition(1, {-1, false, 0}),
        R"({"call":"player.play","arg":{"pos":1, "autoOpen":true}})");
    row("id, tmp", playId(999999999, {0, true, 0}),
        R"({"call":"player.play","arg":{"id":999999999, "source":0, "tmp":true}})");
    row("id, volume", playId(12, {0, false, 255}),
        R"({"call":"player.play","arg":{"id":12, "source":0, "autoOpen":true, "volume":255}})");
    row("url, defaults", playUrl("/xx/xx.xxx", "/xx/", defaults),
        R"({"call":"player.play","arg":{"url":"/xx/xx.xxx", "source":0,"autoOpen":true, "albumUrl":"/xx/"}})");
    // A null album leaves out the `albumUrl` key instead of sending it empty.
    row("url, no album, tmp, volume", playUrl("/xx/xx.xxx", QString(), {0, true, 8}),
        R"({"call":"player.play","arg":{"url":"/xx/xx.xxx", "source":0,"tmp":true, "volume":8}})");
    // The URL holds `%2` and `%1` itself. Were the texts filled in one after another with
    // `QString::arg`, the album could land inside the URL.
    row("url with %2", playUrl("/a%2b%1.mp3", "/xx/", {9, false, 0}),
        R"({"call":"player.play","arg":{"url":"/a%2b%1.mp3", "source":9,"autoOpen":true, "albumUrl":"/xx/"}})");
    // Each quote and each backslash gains a backslash of its own: `/x"y\z.mp3` goes out as
    // `/x\"y\\z.mp3`, and the album's `\"` becomes `\\\"`.
    row("url and album with quote and backslash", playUrl(R"(/x"y\z.mp3)", R"(/a\"b/)", defaults),
        R"({"call":"player.play","arg":{"url":"/x\"y\\z.mp3", "source":0,"autoOpen":true, "albumUrl":"/a\\\"b/"}})");
    row("url with a tab", playUrl("a\tb", QString(), defaults),
        R"({"call":"player.play","arg":{"url":"a\u0009b", "source":0,"autoOpen":true}})");
    row("search, default", searchAndPlay("Pelin"),
        R"({"call":"player.play","arg":{"autoOpen":true,"name":"Pelin", "source": 5}})");
    row("search with quote and %1", searchAndPlay(R"(say "hi" 100%1)"),
        R"({"call":"player.play","arg":{"autoOpen":true,"name":"say \"hi\" 100%1", "source": 5}})");
    row("search with backslash", searchAndPlay(R"(AC\DC)"),
        R"({"call":"player.play","arg":{"autoOpen":true,"name":"AC\\DC", "source": 5}})");
}

void TestDeviceCalls::calls()
{
    QFETCH(QString, call);
    QFETCH(QString, text);

    QCOMPARE(call, text);
    // `fromJson` gives a null document when parsing fails, so a row whose two texts agree still
    // fails if they are not valid JSON.
    QVERIFY(!QJsonDocument::fromJson(call.toUtf8()).isNull());
}

// Whatever is typed comes back unchanged out of the call's JSON.
void TestDeviceCalls::typedTextsStayJson_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");

    // Each row puts the same awkward text into one argument; `key` names the member of `arg` it
    // has to come back from.
    QTest::newRow("name") << "name" << DeviceCalls::searchAndPlay(typed);
    QTest::newRow("url") << "url" << DeviceCalls::playUrl(typed, QString(), {});
    QTest::newRow("albumUrl") << "albumUrl" << DeviceCalls::playUrl("/u", typed, {});
}

void TestDeviceCalls::typedTextsStayJson()
{
    QFETCH(QString, key);
    QFETCH(QString, call);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(call.toUtf8(), &error);
    // A value-initialised `QJsonParseError` means no error. Comparing the messages, not a flag,
    // makes a failure print the parser's reason.
    QCOMPARE(error.errorString(), QJsonParseError().errorString());
    // A missing `arg` or key reads as an empty string, which differs from `typed`, so that fails
    // here too.
    QCOMPARE(document.object().value("arg").toObject().value(key).toString(), typed);
}

void TestDeviceCalls::sourceCycle_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("next");

    // The first six rows form a ring: each `next` is the label of the row below, and AUX2 leads
    // back to the first. `source` belongs to the current label, not to the next one.
    QTest::newRow("cloud") << "云音乐" << 5 << "AUX";
    QTest::newRow("aux") << "AUX" << 4 << "本地";
    QTest::newRow("local") << "本地" << 0 << "FM";
    QTest::newRow("fm") << "FM" << 1 << "网络电台";
    QTest::newRow("net radio") << "网络电台" << 3 << "AUX2";
    QTest::newRow("aux2") << "AUX2" << 2 << "云音乐";
    // Labels match by exact case: `aux2` is not `AUX2`, yet it gives the same step, source 2 and
    // then the first label.
    QTest::newRow("unknown label counts as the last") << "aux2" << 2 << "云音乐";
    QTest::newRow("empty label") << "" << 2 << "云音乐";
}

void TestDeviceCalls::sourceCycle()
{
    QFETCH(QString, label);
    QFETCH(int, source);
    QFETCH(QString, next);

    const DeviceCalls::SourceStep step = DeviceCalls::sourceStep(label);
    QCOMPARE(step.source, source);
    QCOMPARE(step.nextLabel, next);
}

QTEST_GUILESS_MAIN(TestDeviceCalls)
#include "tst_devicecalls.moc"
