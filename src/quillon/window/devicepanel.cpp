// The device panel: the music player's controls, each turned into one device call.
#include "devicepanel.h"

#include "trace.h"
#include "ui_clientform.h"

#include <QCoreApplication>

namespace {

// The labels are the page's, translated in its context.
QString pageText(const char *text)
{
    // The source text is the lookup key, passed as UTF-8; with no translation loaded it comes back
    // unchanged.
    return QCoreApplication::translate("ClientForm", text);
}

} // namespace

// The panel keeps a reference to ui, not a copy, and takes over the callback through which every
// call leaves.
DevicePanel::DevicePanel(const Ui::ClientForm &ui, SendCall sendCall, QObject *parent)
    : QObject(parent)
    , m_ui(ui)
    , m_sendCall(std::move(sendCall))
{
}

// The single way out for the panel's calls. The result tells the toggles and the source button
// whether they may move on to their next label.
bool DevicePanel::sendCall(const QString &call)
{
    if (m_sendCall(call))
        return true;
    qCDebug(lcForm) << "no channel for" << call;
    return false;
}

void DevicePanel::sendFixedCall(const char *call)
{
    sendCall(QLatin1String(call));
}

// A toggle's label names what the click does; it changes once the call is on its way.
void DevicePanel::toggle(QAbstractButton *button, const char *when, const char *then,
                         const char *whenCall, const char *otherwiseCall)
{
    // The state is read back from the label, so the comparison needs the same translation the
    // button shows. Any other text counts as the second state: it sends otherwiseCall and puts the
    // first label back.
    const QString whenLabel = pageText(when);
    const bool matches = button->text() == whenLabel;
    // With no channel the label stays, so the next click tries the same call again.
    if (sendCall(QLatin1String(matches ? whenCall : otherwiseCall)))
        button->setText(matches ? pageText(then) : whenLabel);
}

void DevicePanel::toggleChannel()
{
    // The macro only marks the literals for the translation tools and yields them untranslated;
    // toggle() looks them up at each click.
    toggle(m_ui.openBtn, QT_TRANSLATE_NOOP("ClientForm", "打开"),
           QT_TRANSLATE_NOOP("ClientForm", "关闭"), DeviceCalls::channelOpen,
           DeviceCalls::channelClose);
}

void DevicePanel::togglePlay()
{
    // A button showing 播放 sends resume and then shows 暂停; the next click sends pause and brings 播放
    // back.
    toggle(m_ui.playBtn, QT_TRANSLATE_NOOP("ClientForm", "播放"),
           QT_TRANSLATE_NOOP("ClientForm", "暂停"), DeviceCalls::resume, DeviceCalls::pause);
}

void DevicePanel::toggleMute()
{
    toggle(m_ui.muteBtn, QT_TRANSLATE_NOOP("ClientForm", "静音"),
           QT_TRANSLATE_NOOP("ClientForm", "取消静音"), DeviceCalls::muteOn, DeviceCalls::muteOff);
}

void DevicePanel::cycleSource()
{
    // The label on the button picks both the source to send and the label that follows, so no
    // index is kept beside it.
    const DeviceCalls::SourceStep step = DeviceCalls::sourceStep(m_ui.sourceBtn->text());
    // The label advances only after a successful send, or the cycle would skip a source that was
    // never requested.
    if (sendCall(DeviceCalls::setSource(step.source)))
        m_ui.sourceBtn->setText(step.nextLabel);
}

void DevicePanel::sendVolume()
{
    sendCall(DeviceCalls::setVolume(m_ui.volumeSlider->value()));
}

void DevicePanel::seek()
{
    sendCall(DeviceCalls::seek(m_ui.timeSlider->value()));
}

DeviceCalls::PlayOptions DevicePanel::playOptions() const
{
    // Read afresh for each play call, so a change to the source or temporary-play boxes applies
    // from the next click on.
    return {m_ui.sourceSpin->value(), m_ui.tmpPlayCheckBox->isChecked(),
            m_ui.tmpPlayVolSpin->value()};
}

void DevicePanel::playPosition()
{
    sendCall(DeviceCalls::playPosition(m_ui.mediaPosSpin->value(), playOptions()));
}

void DevicePanel::playId()
{
    sendCall(DeviceCalls::playId(m_ui.mediaIdSpin->value(), playOptions()));
}

void DevicePanel::playUrl()
{
    sendCall(DeviceCalls::playUrl(m_ui.mediaUrlEdit->text(), m_ui.albumUrlLineEdit->text(),
                                  playOptions()));
}

void DevicePanel::searchAndPlay()
{
    sendCall(DeviceCalls::searchAndPlay(m_ui.searchEdit->text()));
}
