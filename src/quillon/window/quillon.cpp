// The workbench application object: language, font, the main window and its pages.
#include "quillon.h"

#include "applicationfont.h"
#include "clientform.h"
#include "helpform.h"
#include "interfacelanguage.h"
#include "notepadform.h"

#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int windowWidth = 640; // pixels
constexpr int windowHeight = 800; // pixels
constexpr int pageMargin = 2; // pixels, spacing and margins around the tab widget

} // namespace

Quillon::Quillon(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Q_INIT_RESOURCE(quillon);
}

void Quillon::loadLanguage()
{
    InterfaceLanguage::load(m_translator);
}

void Quillon::loadFont()
{
    ApplicationFont::load();
}

bool Quillon::build()
{
    loadLanguage(); // first: the font list comes from the catalogue
    loadFont();

    auto *help = new HelpForm(&m_mainWindow, Qt::WindowCloseButtonHint);
    auto *helpKey = new QShortcut(QKeySequence(Qt::Key_F1), &m_mainWindow);
    connect(helpKey, &QShortcut::activated, help, &QDialog::exec);
    auto *ontopKey = new QShortcut(QKeySequence(Qt::Key_F10), &m_mainWindow);
    connect(ontopKey, &QShortcut::activated, this, &Quillon::ontop);

    m_mainWindow.setWindowTitle(tr("orvane -- F1 for help"));
    m_mainWindow.setWindowIcon(QIcon(QStringLiteral(":/quillon.png")));
    auto *central = new QWidget(&m_mainWindow);
    m_mainWindow.setCentralWidget(central);
    m_mainWindow.resize(windowWidth, windowHeight);

    auto *clientForm = new ClientForm;
    auto *notepad = new NotepadForm;
    // The notepad takes the text before its tab comes to the front.
    connect(clientForm, &ClientForm::updateNoteText, notepad, &NotepadForm::updateText);
    connect(clientForm, &ClientForm::updateNoteText, this, &Quillon::showNote);

    auto *tabs = new QTabWidget(central);
    tabs->addTab(clientForm, clientForm->windowTitle());
    tabs->addTab(notepad, notepad->windowTitle());
    tabs->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(central);
    layout->setSpacing(pageMargin);
    layout->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    layout->addWidget(tabs);
    m_tabs = tabs;

    if (!clientForm->init() || !notepad->init())
        return false;
    m_mainWindow.keepWorkbench(clientForm);
    return true;
}

void Quillon::ontop()
{
    const bool onTop = m_mainWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    m_mainWindow.setWindowFlag(Qt::WindowStaysOnTopHint, !onTop);
    m_mainWindow.show(); // changing the flags hides the window
}

void Quillon::showNote()
{
    m_tabs->setCurrentIndex(1);
}
