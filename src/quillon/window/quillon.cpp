#include "quillon.h"

#include "clientform.h"
#include "helpform.h"
#include "notepadform.h"
#include "workbenchstate.h"

#include <QFontDatabase>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString configSection = QStringLiteral("config");

bool isInstalledFamily(const QStringList &families, const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QString &family : families) {
        if (family.contains(name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

Quillon::Quillon(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Q_INIT_RESOURCE(quillon);
}

void Quillon::loadLanguage()
{
    const QString lang
        = settingsValue(configSection, QStringLiteral("/lang"), QStringLiteral("orvane"));
    const QStringList dirs {QStringLiteral("."), QStringLiteral("../share/orvane"),
                            QStringLiteral("../share/apps/orvane"), settingsDir()};
    // Non-null but empty delimiters: the catalogue name is never shortened at "_" or ".".
    const QString noDelimiters = QStringLiteral("");
    for (const QString &dir : dirs) {
        if (m_translator.load(lang, dir, noDelimiters, QStringLiteral(".lan"))) {
            installTranslator(&m_translator);
            setSettingsValue(configSection, QStringLiteral("/lang"), lang);
            return;
        }
    }
}

void Quillon::loadFont()
{
    const QFontDatabase database;
    const QStringList families = database.families();
    QString name = settingsValue(configSection, QStringLiteral("/font/name"), QString()).trimmed();
    QString size = settingsValue(configSection, QStringLiteral("/font/size"), QString()).trimmed();

    const bool fromSettings = isInstalledFamily(families, name);
    if (!fromSettings) {
        // The catalogue names the language's preferred fonts as "family,size;family,size".
        bool found = false;
        const QStringList entries = tr("font").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &entry : entries) {
            const QStringList fields = entry.split(QLatin1Char(','));
            name = fields.value(0).trimmed();
            size = fields.value(1).trimmed();
            found = isInstalledFamily(families, name);
            if (found)
                break;
        }
        if (!found)
            return;
    }

    QFont font;
    font.setFamily(name);
    if (database.isSmoothlyScalable(name))
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality
                                                   | QFont::PreferAntialias));
    const int pointSize = size.toInt();
    if (pointSize >= 1 && pointSize <= 19)
        font.setPointSize(pointSize);
    setFont(font);

    if (!fromSettings) {
        setSettingsValue(configSection, QStringLiteral("/font/name"), name);
        setSettingsValue(configSection, QStringLiteral("/font/size"), size);
    }
}

bool Quillon::build()
{
    loadLanguage();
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
    m_mainWindow.resize(640, 800);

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
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tabs);
    m_tabs = tabs;

    if (!clientForm->init() || !notepad->init())
        return false;
    WorkbenchState::restore(*clientForm, m_mainWindow);
    m_page = clientForm;
    m_mainWindow.installEventFilter(this);
    return true;
}

// The main window closing keeps what the user left in the workbench for the next start.
bool Quillon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_mainWindow && event->type() == QEvent::Close && m_page)
        WorkbenchState::save(*m_page, m_mainWindow);
    return QApplication::eventFilter(watched, event);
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
