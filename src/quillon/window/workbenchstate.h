#pragma once

class ClientForm;
class QMainWindow;

// What the user left in the workbench, kept in the settings file's group "workbench" beside
// "config": the four send rows, the timed row with its interval and json box, the broadcast row
// with its port and json box, the address and port texts, raw and json, and the main window's
// size and position. The shell restores it once the page is built and saves it when the main
// window closes; a page on its own neither reads nor writes it. Nothing saved: nothing changes.
// A saved port or interval the widget would not take as it is stays out (the page's value stays);
// the window's geometry comes back only as far as it fits the screens, and on one of them.
namespace WorkbenchState {

void restore(ClientForm &page, QMainWindow &window);
void save(const ClientForm &page, const QMainWindow &window);

} // namespace WorkbenchState
