// Tests of the shell: settings folder, language, font, window, keys and pages.
#include "clientform.h"
#include "helpform.h"
#include "notepadform.h"
#include "quillon.h"

#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Group name handed to settingsValue() and setSettingsValue(). Together with a key such as "/lang"
// it addresses the entry that desktopLanguage() reads straight from the ini file as "config/lang".
const QString config = QStringLiteral("config");
// The untranslated source text. A window title equal to it means that no installed catalogue
// translates it.
const QString title = QStringLiteral("orvane -- F1 for help");

// Remounts dir read-only in a private mount namespace before the program starts in it, so the
// folder is unwritable even for root.
const char readOnlyScript[] = R"(mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" &&
    cd "$1" && exec "$2")";

// Looks the title up anew on each call, so the answer shows which catalogue is installed at that
// moment. With none that knows the text, translate() hands back the source text, which equals
// title.
QString windowTitleText()
{
    return QCoreApplication::translate("Quillon", "orvane -- F1 for help");
}

// Also works when path does not exist yet, since removing a missing folder succeeds and mkpath()
// creates missing parents. It returns void because QVERIFY leaves the function with a plain
// return.
void makeEmptyDir(const QString &path)
{
    QDir(path).removeRecursively();
    QVERIFY(QDir().mkpath(path));
}

} // namespace

// The shell is a QApplication itself, so this test builds its own Quillon in main() and checks
// the one process-wide settings object and translator in a fixed order: no catalogue first.
class TestQuillon : public QObject
{
    Q_OBJECT

public:
    // Only a reference is kept, so the application has to outlive the test object. main() ensures
    // that by declaring the application first.
    explicit TestQuillon(Quillon &app)
        : m_app(app)
    {
    }

private slots:
    // Qt Test calls this once before all tests, and init() and cleanup() around each test function
    // and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the slots in the order they are declared here, and some depend on it.
    // noCatalogueLeavesSourceTexts() needs config/lang still unset, which catalogueSearch()
    // changes, and the tests after mainWindow() use the window that build() makes there.
    void settingsDirectory_data();
    void settingsDirectory();
    void settingsDirectoryWhenUnwritable();
    void noCatalogueLeavesSourceTexts();
    void catalogueSearch_data();
    void catalogueSearch();
    void desktopLanguage_data();
    void desktopLanguage();
    void fontRule_data();
    void fontRule();
    void mainWindow();
    void closingTheWindowSavesTheWorkbench();
    void noteTextReachesNotepadFirst();
    void f10TogglesStayOnTop();
    void f1OpensHelpModally();

private:
    // Returns the trimmed standard output of the program, or a text starting with "probe failed:
    // ". A failure therefore shows up in the caller's QCOMPARE together with the probe's error
    // output.
    QString runProbe(const QString &program, const QStringList &args, const QString &cwd,
                     const QString &home, const QString &desktopLang = QString());
    QString catalogueFolder(const QString &place) const;
    QTabWidget *tabs();

    Quillon &m_app;
    QString m_base; // scratch folders of this test, inside the build folder
    QString m_appBin; // working folder while catalogues are searched
    QFont m_defaultFont; // the platform's application font
    // Shared by the rows of settingsDirectory(), so what one row creates there is still present
    // for the next. It is deleted together with the test object.
    QTemporaryDir m_probeDir;
};

// Pins the state that the other tests rely on: the settings folder, the scratch paths and the
// platform font. The settings folder is emptied first so that an ini file from an earlier run
// cannot influence the results.
void TestQuillon::initTestCase()
{
    QVERIFY(m_probeDir.isValid());
    m_base = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_quillon.files");
    makeEmptyDir(m_base + QStringLiteral("/settings"));
    // Only the path is set here. init() creates the folder, before each test.
    m_appBin = m_base + QStringLiteral("/app/bin");
    // The first settings access fixes the settings folder for the life of the process.
    QVERIFY(QDir::setCurrent(m_base + QStringLiteral("/settings")));
    // This call is the first settings access. From here on init() can change the working folder
    // without moving the settings.
    QCOMPARE(settingsDir(), m_base + QStringLiteral("/settings"));
    // Has to be read before any loadFont() call changes the application font. init() restores this
    // font, and fontRule() compares against it.
    m_defaultFont = QApplication::font();
}

// Emptying /app clears three of the four catalogue places at once, since app/bin, app/share/orvane
// and app/share/apps/orvane all lie below it. The fourth, the settings folder, is left to
// cleanup().
void TestQuillon::init()
{
    makeEmptyDir(m_base + QStringLiteral("/app"));
    QVERIFY(QDir().mkpath(m_appBin));
    // Needed each time, not just once: the folder that was current has just been deleted and
    // created again, and the process would otherwise stay in the deleted one.
    QVERIFY(QDir::setCurrent(m_appBin));
    QApplication::setFont(m_defaultFont);
}

// Removes only the catalogues, because the settings folder also holds the ini file in use. Values
// written by a test therefore stay for the next one, and each test sets the entries it depends on.
void TestQuillon::cleanup()
{
    const QStringList catalogues = QDir(settingsDir()).entryList({QStringLiteral("*.lan")});
    for (const QString &file : catalogues)
        QFile::remove(settingsDir() + QLatin1Char('/') + file);
}

// A desktopLang given is the probe's only locale variable, LANG.
QString TestQuillon::runProbe(const QString &program, const QStringList &args, const QString &cwd,
                              const QString &home, const QString &desktopLang)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Moves the probe's home into a scratch folder, so that a ".orvane" folder is created there
    // and not in the home of whoever runs the tests.
    env.insert(QStringLiteral("HOME"), home);
    if (!desktopLang.isEmpty()) {
        // These variables take precedence over LANG for some or all locale categories, so a value
        // inherited from the caller's session would hide the desktop language under test.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), desktopLang);
    }
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(cwd);
    probe.start(program, args);
    // waitForFinished() is false both when the program cannot be started and when it runs longer
    // than 30 seconds. In the first case there is no error output, and the text ends after the
    // colon.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QStringLiteral("probe failed: ")
            + QString::fromLocal8Bit(probe.readAllStandardError());
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

// Both columns are paths relative to m_probeDir.
void TestQuillon::settingsDirectory_data()
{
    QTest::addColumn<QString>("cwd");
    QTest::addColumn<QString>("expected");

    // Has to stay before the home row: this row checks that home/.orvane does not exist, and the
    // home row creates it in the same shared folder.
    QTest::newRow("writable working folder") << "work"
                                             << "work";
    // The home folder is writable too, yet it is not used directly: the settings go into a
    // subfolder of it.
    QTest::newRow("home folder") << "home"
                                 << "home/.orvane";
}

void TestQuillon::settingsDirectory()
{
    QFETCH(QString, cwd);
    QFETCH(QString, expected);
    const QString root = m_probeDir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(root + QStringLiteral("work")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("home")));

    const QString dir
        = runProbe(QStringLiteral(SETTINGS_PROBE), {}, root + cwd, root + QStringLiteral("home"));
    QCOMPARE(dir, root + expected);
    // The probe has to have written its ini file, not merely named the folder.
    QVERIFY(QFile::exists(root + expected + QStringLiteral("/orvane.ini")));
    // Started in a writable folder, the program must leave nothing behind in the home folder.
    if (cwd != QLatin1String("home"))
        QVERIFY(!QFile::exists(root + QStringLiteral("home/.orvane")));
}

void TestQuillon::settingsDirectoryWhenUnwritable()
{
    // A root of its own instead of m_probeDir, where the home row of settingsDirectory() has
    // already created home/.orvane.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString readOnly = root.filePath(QStringLiteral("readonly"));
    const QString home = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(QDir().mkpath(home));
    // Any result other than 0 skips the test, whether unshare is not installed or is not permitted
    // to create the namespace.
    if (QProcess::execute(QStringLiteral("unshare"),
                          {QStringLiteral("-m"), QStringLiteral("true")}))
        QSKIP("needs a private mount namespace: run the tests through tools/isolated");

    // After the script text, sh takes the next word as $0, so "sh" fills that place, readOnly
    // becomes $1 and the probe becomes $2. The probe starts in root and the script changes folder
    // only after the remount, because a working folder entered earlier would still refer to the
    // writable mount underneath. The exec makes the probe's exit code the one that runProbe()
    // sees.
    const QString dir = runProbe(QStringLiteral("unshare"),
                                 {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  QString::fromLatin1(readOnlyScript), QStringLiteral("sh"),
                                  readOnly, QStringLiteral(SETTINGS_PROBE)},
                                 root.path(), home);
    QCOMPARE(dir, home + QStringLiteral("/.orvane"));
    QVERIFY(QFile::exists(dir + QStringLiteral("/orvane.ini")));
    // The mount existed only in the private namespace, so this looks at the plain folder. Nothing
    // may have been written to it.
    QVERIFY(QDir(readOnly).isEmpty());
}

void TestQuillon::noCatalogueLeavesSourceTexts()
{
    // Checks the precondition: init() has emptied the working folder, so a catalogue found here
    // would make the test meaningless.
    QVERIFY(!QFile::exists(m_appBin + QStringLiteral("/orvane.lan")));
    m_app.loadLanguage();
    QCOMPARE(windowTitleText(), title);
    // "<absent>" is the fallback value, so getting it back shows that loadLanguage() stored no
    // language. With a default catalogue present it does store one, see the orvane.lan row of
    // desktopLanguage_data().
    QCOMPARE(settingsValue(config, QStringLiteral("/lang"), QStringLiteral("<absent>")),
             QStringLiteral("<absent>"));
}

// Translates the place names used in catalogueSearch_data() into folders. Any name other than the
// three tested here ends at the settings folder, so a misspelt place would silently count as
// "settings".
QString TestQuillon::catalogueFolder(const QString &place) const
{
    if (place == QLatin1String("dot"))
        return m_appBin;
    if (place == QLatin1String("share"))
        return m_base + QStringLiteral("/app/share/orvane");
    if (place == QLatin1String("apps"))
        return m_base + QStringLiteral("/app/share/apps/orvane");
    return settingsDir();
}

void TestQuillon::catalogueSearch_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("places"); // where a catalogue of that place is put
    QTest::addColumn<QString>("fileName"); // its file name there
    QTest::addColumn<QString>("expectedTitle");

    // The order in this list has no effect on the result: all copies are in place before
    // loadLanguage() runs, and the search order under test is the program's own.
    const QStringList all {"dot", "share", "apps", "settings"};
    QTest::newRow("only in ../share/apps/orvane")
        << "orvane" << QStringList {"apps"} << "orvane.lan"
        << "from apps";
    QTest::newRow("working folder wins over all") << "orvane" << all << "orvane.lan"
                                                  << "from dot";
    QTest::newRow("../share/orvane before ../share/apps/orvane")
        << "de" << QStringList {"share", "apps", "settings"} << "de.lan"
        << "from share";
    QTest::newRow("settings folder last") << "de" << QStringList {"settings"} << "de.lan"
                                          << "from settings";
    // The file has no .lan ending here, so the bare language name has to be tried as a file name
    // as well.
    QTest::newRow("file named exactly as the language") << "xx" << QStringList {"share"} << "xx"
                                                        << "from share";
    // QTranslator::load() by itself retries with the name cut at "_" or ".", which would turn
    // "de_AT" into "de". Expecting the source title rules that out, and it also shows that the
    // catalogue installed by the row before is no longer in effect.
    QTest::newRow("name never shortened at '_'")
        << "de_AT" << QStringList {"dot"} << "de.lan" << title;
    QTest::newRow("name never shortened at '.'")
        << "de.utf8" << QStringList {"dot"} << "de.lan" << title;
}

void TestQuillon::catalogueSearch()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, places);
    QFETCH(QString, fileName);
    QFETCH(QString, expectedTitle);

    for (const QString &place : places) {
        const QString folder = catalogueFolder(place);
        QVERIFY(QDir().mkpath(folder));
        // Each of these catalogues translates the title to "from" and its own place. With copies
        // in all four folders, a title of "from dot" therefore names the one that was loaded.
        const QString source = QStringLiteral(CATALOGUE_DIR "/where_%1.qm").arg(place);
        // QFile::copy() refuses to overwrite, so this relies on init() and cleanup() having
        // removed the copies of the previous row.
        QVERIFY(QFile::copy(source, folder + QLatin1Char('/') + fileName));
    }
    setSettingsValue(config, QStringLiteral("/lang"), lang);

    m_app.loadLanguage();

    QCOMPARE(windowTitleText(), expectedTitle);
    // The chosen language stays stored as it was, also in the rows where no catalogue was found
    // for it.
    QCOMPARE(settingsValue(config, QStringLiteral("/lang"), QString()), lang);
}

void TestQuillon::desktopLanguage_data()
{
    QTest::addColumn<QString>("lang"); // config/lang before, "" = absent
    QTest::addColumn<QStringList>("catalogues"); // English catalogues put there, from the start
    QTest::addColumn<QString>("desktop"); // the desktop's LANG
    QTest::addColumn<QString>("loaded"); // the catalogue installed, "" = none
    QTest::addColumn<QString>("storedLang"); // config/lang after, "" = absent

    // Only config/lang chooses: the desktop's language never does, even with a catalogue for it.
    const QStringList english {"en.lan"};
    QTest::newRow("chosen English on a Chinese desktop") << "en" << english << "zh_CN.UTF-8"
                                                         << "en.lan"
                                                         << "en";
    QTest::newRow("unchosen, English desktop: source texts") << "" << english << "en_US.UTF-8"
                                                             << ""
                                                             << "";
    QTest::newRow("unchosen, German desktop: source texts") << "" << english << "de_DE.UTF-8"
                                                            << ""
                                                            << "";
    QTest::newRow("unchosen, Chinese desktop: source texts") << "" << english << "zh_CN.UTF-8"
                                                             << ""
                                                             << "";
    // With nothing chosen, the default name "orvane" is looked for. As its catalogue exists it is
    // loaded and the name is stored, while en.lan is passed over in spite of the English desktop.
    QTest::newRow("the default orvane.lan on an English desktop")
        << "" << QStringList {"orvane.lan", "en.lan"} << "en_US.UTF-8"
        << "orvane.lan"
        << "orvane";
    QTest::newRow("a chosen language without catalogue stays chosen")
        << "xx" << english << "en_US.UTF-8"
        << ""
        << "xx";
}

// Started in a working folder of its own, with a chosen desktop language.
void TestQuillon::desktopLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, catalogues);
    QFETCH(QString, desktop);
    QFETCH(QString, loaded);
    QFETCH(QString, storedLang);

    // A fresh root for each row, so that neither an ini file nor a catalogue is carried over from
    // the row before.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir bin(root.filePath(QStringLiteral("app/bin")));
    QVERIFY(QDir().mkpath(bin.path()));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("home"))));
    const QString ini = bin.filePath(QStringLiteral("orvane.ini"));
    // The temporary QSettings is destroyed at the end of the statement, which writes the file
    // before the probe starts. For an empty lang no key is written at all, because the rows mean
    // an absent entry and not an empty one.
    if (!lang.isEmpty())
        QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("config/lang"), lang);
    for (const QString &catalogue : catalogues) {
        QVERIFY(QDir().mkpath(QFileInfo(bin.filePath(catalogue)).absolutePath()));
        // Every copy has the same content, so a translated text could not tell them apart. That is
        // why the probe's output is compared with a file path.
        QVERIFY(QFile::copy(QStringLiteral(ENGLISH_CATALOGUE), bin.filePath(catalogue)));
    }

    const QString installed = runProbe(QStringLiteral(LANGUAGE_PROBE), {}, bin.path(),
                                       root.filePath(QStringLiteral("home")), desktop);

    // The expected path is canonical, so a symbolic link in the temporary folder's path does not
    // matter. When no catalogue is expected the output must be empty, and a failed probe cannot
    // pass for that because its text is never empty.
    QCOMPARE(installed,
             loaded.isEmpty() ? QString() : QFileInfo(bin.filePath(loaded)).canonicalFilePath());
    const QSettings after(ini, QSettings::IniFormat);
    // toString() gives an empty string for a missing key as well as for an empty value, so
    // contains() is needed to tell the two apart.
    QCOMPARE(after.contains(QStringLiteral("config/lang")), !storedLang.isEmpty());
    QCOMPARE(after.value(QStringLiteral("config/lang")).toString(), storedLang);
}

// The rows expect DejaVu Sans and WenQuanYi Zen Hei to be installed. A stored name or size that is
// merely ignored stays in the settings as it was; only an entry taken from the catalogue replaces
// both.
void TestQuillon::fontRule_data()
{
    QTest::addColumn<QString>("catalogue"); // compiled test catalogue giving "font", or none
    QTest::addColumn<QString>("name"); // config/font/name before
    QTest::addColumn<QString>("size"); // config/font/size before
    QTest::addColumn<QString>("family"); // expected application font family, "" = unchanged
    QTest::addColumn<int>("pointSize"); // expected point size, 0 = the default
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedSize");

    // "Zen Hei" matches as a part of "WenQuanYi Zen Hei", but the font is requested and stored
    // under the configured name, not the full one.
    QTest::newRow("configured name is part of an installed family") << ""
                                                                    << "Zen Hei"
                                                                    << ""
                                                                    << "Zen Hei" << 0 << "Zen Hei"
                                                                    << "";
    // The blanks around the name are ignored for the match and for the font, yet the stored text
    // keeps them. With the next row this fixes the upper limit: 19 is applied, 20 is not.
    QTest::newRow("configured size 19 is applied") << ""
                                                   << " DejaVu Sans "
                                                   << "19"
                                                   << "DejaVu Sans" << 19 << " DejaVu Sans "
                                                   << "19";
    QTest::newRow("configured size 20 is ignored") << ""
                                                   << "DejaVu Sans"
                                                   << "20"
                                                   << "DejaVu Sans" << 0 << "DejaVu Sans"
                                                   << "20";
    QTest::newRow("configured size 0 is ignored") << ""
                                                  << "DejaVu Sans"
                                                  << "0"
                                                  << "DejaVu Sans" << 0 << "DejaVu Sans"
                                                  << "0";
    QTest::newRow("configured size not a number") << ""
                                                  << "DejaVu Sans"
                                                  << "big"
                                                  << "DejaVu Sans" << 0 << "DejaVu Sans"
                                                  << "big";
    QTest::newRow("catalogue list: first installed entry, stored")
        << "font_list"
        << ""
        << ""
        << "WenQuanYi Zen Hei" << 12 << "WenQuanYi Zen Hei"
        << "12";
    // The configured size belongs to the configured name. As that family is missing, the 5 is
    // dropped with it, and the catalogue's name and 12 are both applied and stored.
    QTest::newRow("configured name not installed: catalogue list")
        << "font_list"
        << "No Such Family"
        << "5"
        << "WenQuanYi Zen Hei" << 12 << "WenQuanYi Zen Hei"
        << "12";
    // If case were ignored, "dejavu sans" would match the installed DejaVu Sans. The catalogue's
    // family shows that it did not.
    QTest::newRow("names compare case-sensitively")
        << "font_list"
        << "dejavu sans"
        << ""
        << "WenQuanYi Zen Hei" << 12 << "WenQuanYi Zen Hei"
        << "12";
    QTest::newRow("list entry without a comma stores an empty size")
        << "font_bare"
        << ""
        << ""
        << "DejaVu Sans" << 0 << "DejaVu Sans"
        << "";
    // Without a usable family the size 7 is not applied to the platform font either.
    QTest::newRow("nothing installed: platform font, nothing stored") << ""
                                                                      << "No Such Family"
                                                                      << "7"
                                                                      << "" << 0 << "No Such Family"
                                                                      << "7";
}

void TestQuillon::fontRule()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, name);
    QFETCH(QString, size);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(QString, storedName);
    QFETCH(QString, storedSize);

    // A local object, because the destructor of a QTranslator removes it from the application. The
    // font catalogue of one row thus cannot reach the next.
    QTranslator fonts;
    if (!catalogue.isEmpty()) {
        QVERIFY(fonts.load(catalogue, QStringLiteral(CATALOGUE_DIR)));
        QVERIFY(QApplication::installTranslator(&fonts));
    }
    // Both keys are written even when the value is empty, to overwrite what the previous row or
    // loadFont() left there.
    setSettingsValue(config, QStringLiteral("/font/name"), name);
    setSettingsValue(config, QStringLiteral("/font/size"), size);

    m_app.loadFont();

    const QFont font = QApplication::font();
    QCOMPARE(font.family(), family.isEmpty() ? m_defaultFont.family() : family);
    QCOMPARE(font.pointSize(), pointSize ? pointSize : m_defaultFont.pointSize());
    QCOMPARE(settingsValue(config, QStringLiteral("/font/name"), QString()), storedName);
    QCOMPARE(settingsValue(config, QStringLiteral("/font/size"), QString()), storedSize);
    if (family.startsWith(QLatin1String("DejaVu"))) // a scalable family asks for smooth outlines
        QCOMPARE(int(font.styleStrategy()), 0x00C8);
}

// Finds the tab widget at any depth below the main window. It is null when there is none, so
// callers check it before use.
QTabWidget *TestQuillon::tabs()
{
    return m_app.mainWindow().findChild<QTabWidget *>();
}

void TestQuillon::mainWindow()
{
    // Replaces the language left by catalogueSearch(). No catalogue goes by this name, so the
    // title below is the source text.
    setSettingsValue(config, QStringLiteral("/lang"), QStringLiteral("none"));
    setSettingsValue(config, QStringLiteral("/font/name"), QString());

    // The one call of build(). The tests declared after this one work on the same window and
    // cannot run without it.
    QVERIFY(m_app.build());

    QMainWindow &window = m_app.mainWindow();
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.size(), QSize(640, 800));
    const QImage icon(QStringLiteral(":/quillon.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(window.findChild<HelpForm *>());

    QTabWidget *pages = tabs();
    QVERIFY(pages);
    QCOMPARE(pages->count(), 2);
    // The page order matters beyond this test: noteTextReachesNotepadFirst() picks the two pages
    // by these indexes.
    QVERIFY(qobject_cast<ClientForm *>(pages->widget(0)));
    QVERIFY(qobject_cast<NotepadForm *>(pages->widget(1)));
    QCOMPARE(pages->tabText(0), QStringLiteral("NetworkControl"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Notepad"));
    QCOMPARE(pages->currentIndex(), 0);
}

// Relies on the first page being current at the start, since currentChanged is emitted only when
// the index really changes.
void TestQuillon::noteTextReachesNotepadFirst()
{
    QTabWidget *pages = tabs();
    QVERIFY(pages);
    auto *form = qobject_cast<ClientForm *>(pages->widget(0));
    auto *editor = pages->widget(1)->findChild<QPlainTextEdit *>();
    QVERIFY(form && editor);
    // Different text beforehand tells three outcomes apart: replaced in time, appended to, or not
    // yet updated when the page is shown.
    editor->setPlainText(QStringLiteral("earlier notes"));

    QString textWhenShown;
    // Records the editor's text at the moment the page changes. Looking only afterwards would not
    // reveal whether the text or the page change came first.
    const QMetaObject::Connection shown
        = connect(pages, &QTabWidget::currentChanged, this,
                  [&textWhenShown, editor] { textWhenShown = editor->toPlainText(); });
    emit form->updateNoteText(QStringLiteral("the log"));
    // The lambda refers to a local variable, so it must not stay connected after this function. It
    // would also run again on the switch back to the first page below.
    disconnect(shown);

    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(textWhenShown, QStringLiteral("the log"));
    pages->setCurrentIndex(0);
}

void TestQuillon::f10TogglesStayOnTop()
{
    QMainWindow &window = m_app.mainWindow();
    window.show();
    // Two presses: the first has to set the flag, the second to clear it again.
    for (const bool onTop : {true, false}) {
        // Repeated in each round, because changing the flags of a shown window hides it until it
        // is shown again, and activation may be lost. The isVisible() check below covers that
        // hiding too.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F10);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QVERIFY(window.isVisible());
    }
}

void TestQuillon::f1OpensHelpModally()
{
    QMainWindow &window = m_app.mainWindow();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // F1 runs the dialog's own event loop: look at it from inside, press F1 there, and close it
    // in any case so that a failure cannot leave the test waiting in that loop.
    QWidget *modal = nullptr;
    bool closedByF1 = false;
    // Has to be queued before the key is pressed, as the keyClick() below returns only when the
    // dialog's loop has ended.
    QTimer::singleShot(0, this, [&modal, &closedByF1] {
        modal = QApplication::activeModalWidget();
        // Without a dialog, modal stays null and the cast after the key press fails the test
        // before anything dereferences it.
        if (!modal)
            return;
        QApplication::setActiveWindow(modal);
        if (QTest::qWaitForWindowActive(modal))
            QTest::keyClick(modal, Qt::Key_F1);
        // Read before close(), which would hide the dialog in any case and make the result true.
        closedByF1 = !modal->isVisible();
        modal->close();
    });
    QTest::keyClick(&window, Qt::Key_F1);

    QVERIFY(qobject_cast<HelpForm *>(modal));
    QCOMPARE(modal->parentWidget(), &window);
    QVERIFY(closedByF1);
}

// After build(): the main window's close keeps what the page holds for the next start.
void TestQuillon::closingTheWindowSavesTheWorkbench()
{
    auto *row = m_app.mainWindow().findChild<QLineEdit *>(QStringLiteral("edtBuf1"));
    QVERIFY(row);
    row->setText(QStringLiteral("[de ad]"));
    // Sending the event runs only the window's close handling. Unlike close(), it does not hide
    // the window.
    QCloseEvent close;
    QCoreApplication::sendEvent(&m_app.mainWindow(), &close);
    // The text has to come back unchanged, brackets and blank included, under the object name of
    // its field.
    QCOMPARE(settingsValue(QStringLiteral("workbench"), QStringLiteral("/edtBuf1"), QString()),
             QStringLiteral("[de ad]"));
}

int main(int argc, char *argv[])
{
    Quillon app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed first, while the application it refers to
    // still exists.
    TestQuillon test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quillon.moc"
