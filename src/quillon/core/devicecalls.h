#pragma once

#include <QString>

// The music device's JSON calls as the device panel sends them, built from the panel's inputs.
// Their spelling, blanks included, is what the devices are known to take.
namespace DeviceCalls {

inline constexpr char channelOpen[] = R"({"call":"channel.open"})";
inline constexpr char channelClose[] = R"({"call":"channel.close"})";
inline constexpr char channelInfo[] = R"({"call":"channel.info"})";
inline constexpr char systemInfo[] = R"({"call":"system.info"})";
inline constexpr char systemInfoInDetail[]
    = R"({"call":"system.info", "arg":{"devInfo":true,"moreInfo":true}})";
inline constexpr char resume[] = R"({"call":"player.resume"})";
inline constexpr char pause[] = R"({"call":"player.pause"})";
inline constexpr char muteOn[] = R"({"call":"player.setMute", "arg":{"mute": true}})";
inline constexpr char muteOff[] = R"({"call":"player.setMute", "arg":{"mute": false}})";
inline constexpr char playNext[] = R"({"call":"player.playNext"})";
inline constexpr char playPrev[] = R"({"call":"player.playPrev"})";
inline constexpr char playRandom[] = R"({"call":"player.playRandom"})";
inline constexpr char volumeUp[] = R"({"call":"player.addVolume"})";
inline constexpr char volumeDown[] = R"({"call":"player.decVolume"})";
inline constexpr char playList[]
    = R"({"call":"list.mediaList","arg":{"name":"play","begin":0, "size":16}})";
inline constexpr char playNextAlbum[] = R"({"call":"player.playNextAlbum"})";
inline constexpr char partyOpen[] = R"({"call":"party.set","arg":{"action":3, "autoOpen":true}})";
inline constexpr char partyClose[] = R"({"call":"party.set","arg":{"action":2}})";
inline constexpr char update[] = R"({"call":"update.set","arg":{"action": 1}})";

QString setSource(int source);
QString setVolume(int volume);
QString seek(int seconds);

// What goes with every play call: a negative source names none, volume 0 plays at the
// device's default volume, tmp plays once instead of opening the channel.
struct PlayOptions
{
    int source = 0;
    bool tmp = false;
    int volume = 0;
};

QString playPosition(int position, const PlayOptions &options);
QString playId(int id, const PlayOptions &options);
// An empty album names none.
QString playUrl(const QString &url, const QString &album, const PlayOptions &options);
QString searchAndPlay(const QString &name);

// The source button's cycle: the source its label selects, and the label it leaves. A label
// outside the cycle counts as its last one. Labels are compared and given translated.
struct SourceStep
{
    int source;
    QString nextLabel;
};
SourceStep sourceStep(const QString &label);

// Text as the content of a JSON string, so that a quote or a backslash in a song or folder
// name still gives the device a call it can parse.
QString jsonText(const QString &text);

} // namespace DeviceCalls
