// The connection controls: the page's connection state as the user sees it.
#include "connectioncontrols.h"

#include "ui_clientform.h"

#include <QCoreApplication>

namespace {
const QColor lostColour(0xF0, 0xA0, 0x30); // the toggle of a connection that is gone: amber
}

ConnectionControls::ConnectionControls(const Ui::ClientForm &ui)
    : m_ui(ui)
{
}

void ConnectionControls::showChosen(bool tcp, bool checked)
{
    showLost(false);
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_ui.cmbAddr, m_ui.cmbPort, m_ui.searchBtn, m_ui.searchAndInfoBtn})
        control->setEnabled(!checked);
    m_ui.controlBox->setTitle(!checked  ? QCoreApplication::translate("ClientForm", "Control")
                                  : tcp ? QCoreApplication::translate("ClientForm", "TCP Control")
                                        : QCoreApplication::translate("ClientForm", "UDP Control"));
    m_ui.btnTcp->setChecked(tcp && checked);
    m_ui.btnUdp->setChecked(!tcp && checked);
}

void ConnectionControls::showFrames()
{
    const bool connected = m_ui.btnTcp->isChecked() || m_ui.btnUdp->isChecked();
    m_ui.controlFrame->setEnabled(connected);
    m_ui.cmdFrame->setEnabled(connected);
}

// The lost state looks connected but is not: the pressed toggle takes a warning colour and says
// what a click does. Leaving the state takes both away.
void ConnectionControls::showLost(bool lost)
{
    for (QAbstractButton *toggle : {m_ui.btnTcp, m_ui.btnUdp}) {
        const bool marked = lost && toggle->isChecked();
        QPalette palette;
        if (marked)
            palette.setColor(QPalette::Button, lostColour);
        toggle->setPalette(palette);
        toggle->setToolTip(marked ? QCoreApplication::translate(
                               "ClientForm", "The connection was lost: click to reset.")
                                  : QString());
    }
}
