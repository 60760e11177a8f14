#pragma once

namespace Ui {
class ClientForm;
}

// What the page's connection controls show: the TCP and UDP toggles, the address and search
// controls, the control group's title and the two command frames. A lost connection keeps its
// toggle pressed, marked as lost until the user clicks it.
class ConnectionControls
{
public:
    // Uses the connection widgets of ui, which outlives these controls.
    explicit ConnectionControls(const Ui::ClientForm &ui);

    // A toggle was clicked: the pair stays exclusive, and the address stays put while one is down.
    void showChosen(bool tcp, bool checked);
    // The command frames work while a toggle is down.
    void showFrames();
    void showLost(bool lost);

private:
    const Ui::ClientForm &m_ui;
};
