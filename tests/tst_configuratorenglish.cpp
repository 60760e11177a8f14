// The configurator in English: every text of its window and its factory-reset question, and the
// language each start chooses from the workbench's settings and the desktop.
#include "configuratorlanguage.h"
#include "n2cform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Han characters and the full-width punctuation of the Chinese texts.
const QRegularExpression
    chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

// Every text the window shows, combo box items included.
QStringList shownTexts(const QWidget &window)
{
    // findChildren returns the descendants but not the window itself, so its title is taken
    // separately.
    QStringList texts {window.windowTitle()};
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        texts << widget->toolTip() << widget->whatsThis();
        // qobject_cast gives null for a widget of another class, so each widget adds just the
        // texts its own class has.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
            texts << edit->toPlainText();
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            // A combo box displays one item at a time, so the whole list is read to catch the
            // items that are not selected.
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
    }
    return texts;
}

QStringList items(const QComboBox *box)
{
    // The texts keep the order of the box, so a comparison with a list checks the order too.
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// The catalogue is loaded once and installed by each window test for as long as it needs it. Each
// of them must remove it again, because the translator is installed for the whole application and
// would carry over into the next test.
class TestConfiguratorEnglish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowShowsEnglish();
    void factoryQuestionInEnglish();
    void statusInEnglish();
    void choice_data();
    void choice();
    void startChoosesLanguage_data();
    void startChoosesLanguage();

private:
    // installTranslator keeps a pointer and takes no ownership, so the translator has to outlive
    // its use by the application.
    QTranslator m_catalogue;
};

void TestConfiguratorEnglish::initTestCase()
{
    // Qt Test calls this slot before the others, and a failure here skips them.
    QVERIFY(m_catalogue.load(CATALOGUE));
}

void TestConfiguratorEnglish::windowShowsEnglish()
{
    QVERIFY(QCoreApplication::installTranslator(&m_catalogue));
    N2CForm form;
    // The catalogue is needed just while the constructor sets the texts. It is removed before the
    // checks because a failing QCOMPARE returns from the function at once and would leave it
    // installed.
    QVERIFY(QCoreApplication::removeTranslator(&m_catalogue));

    // The widgets are found by object name. If one is renamed in the form, findChild returns null
    // and the call on it crashes, so these names must change together.
    QCOMPARE(items(form.findChild<QComboBox *>("pluginBox")),
             QStringList({"Network byte protocol", "RS-485 byte protocol", "JSON protocol",
                          "TEMO protocol", "Other"}));
    // The leading blank belongs to the expected text.
    QCOMPARE(form.findChild<QLabel *>("label_7")->text(), QString(" Local IP:"));
    QCOMPARE(form.findChild<QAbstractButton *>("searchBtn")->text(), QString("Search"));
    QCOMPARE(form.findChild<QAbstractButton *>("factoryBtn")->text(), QString("Factory reset"));
    QCOMPARE(form.findChild<QGroupBox *>("systemGroup")->title(), QString("Maintenance"));
    const QStringList texts = shownTexts(form);
    // The phrase is part of a longer text, so the texts are joined and searched as a whole.
    QVERIFY(texts.join(QString()).contains("Protocols on the RS-485 side:"));
    for (const QString &text : texts)
        QVERIFY2(!text.contains(chinese), qPrintable(text));
}

// The question before a converter's configuration is wiped, answered No.
void TestConfiguratorEnglish::factoryQuestionInEnglish()
{
    QVERIFY(QCoreApplication::installTranslator(&m_catalogue));
    N2CForm form;
    QString title;
    QString text;
    // factory() does not return until the question is answered, so the answer has to come from a
    // timer that fires inside the event loop of the message box.
    QTimer answer;
    connect(&answer, &QTimer::timeout, &form, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box may not be up yet when the timer fires. The timer repeats, so the next tick
        // tries again.
        if (!box)
            return;
        // The texts are copied before the click, because the box closes with it and the checks run
        // after factory() has returned.
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    answer.start(10);
    // The catalogue is still installed here, since the question gets its texts when it is asked
    // and not when the form is built. If no box appeared, both strings would stay empty and the
    // comparisons would fail.
    form.factory();
    QVERIFY(QCoreApplication::removeTranslator(&m_catalogue));

    QCOMPARE(title, QString("Factory reset"));
    QCOMPARE(text, QString("Reset to factory settings? All saved settings and data will be lost."));
}

// The status line's texts: an address refused, and a command no converter acknowledged.
void TestConfiguratorEnglish::statusInEnglish()
{
    QVERIFY(QCoreApplication::installTranslator(&m_catalogue));
    // The guard removes the catalogue on every way out, including the early return of a failed
    // check. It is declared before the form, so the form is destroyed first.
    const auto removeCatalogue
        = qScopeGuard([this] { QCoreApplication::removeTranslator(&m_catalogue); });
    N2CForm form;
    form.findChild<QLineEdit *>("addressEdit")->setText("converter.local");
    // The refusal is decided during the click, so the label can be read right after it without
    // waiting for events. The catalogue must still be installed at that moment, as the status text
    // is made then.
    form.findChild<QAbstractButton *>("addressBtn")->click();
    QCOMPARE(form.findChild<QLabel *>("statusLabel")->text(), QString("not an IPv4 address"));
    // After the refusal the button has to carry its usual text.
    QCOMPARE(form.findChild<QAbstractButton *>("addressBtn")->text(), QString("Query"));
}

void TestConfiguratorEnglish::choice_data()
{
    QTest::addColumn<QString>("lang"); // config/lang in orvane.ini, "" = absent
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("chosen");

    // A language saved in the settings wins over the desktop.
    QTest::newRow("workbench chose English, Chinese desktop") << "en"
                                                              << "zh_CN"
                                                              << "en";
    // The saved value is returned as it stands, even if it is no known language.
    QTest::newRow("workbench chose another, English desktop") << "zz"
                                                              << "en_GB"
                                                              << "zz";
    QTest::newRow("unchosen, English desktop") << ""
                                               << "en_US"
                                               << "en";
    // Without a saved choice, a desktop that is neither Chinese nor the C locale gets English.
    QTest::newRow("unchosen, French desktop") << ""
                                              << "fr_FR"
                                              << "en";
    // An empty result means that no catalogue is wanted and the Chinese source texts are shown.
    QTest::newRow("unchosen, Chinese desktop: source texts") << ""
                                                             << "zh_CN"
                                                             << "";
    QTest::newRow("unchosen, Hong Kong desktop: source texts") << ""
                                                               << "zh_HK"
                                                               << "";
    QTest::newRow("unchosen, no language set: source texts") << ""
                                                             << "C"
                                                             << "";
}

void TestConfiguratorEnglish::choice()
{
    QFETCH(QString, lang);
    QFETCH(QString, desktop);
    QFETCH(QString, chosen);
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    // For an empty value no file is written at all, so these rows also cover a folder without
    // orvane.ini. The temporary QSettings writes the file when it is destroyed at the end of the
    // statement, before choose() reads it.
    if (!lang.isEmpty())
        QSettings(settings.filePath("orvane.ini"), QSettings::IniFormat)
            .setValue("config/lang", lang);

    QCOMPARE(ConfiguratorLanguage::choose(settings.path(), QLocale(desktop)), chosen);
}

void TestConfiguratorEnglish::startChoosesLanguage_data()
{
    QTest::addColumn<QString>("cwd"); // where it starts, below a scratch folder
    QTest::addColumn<QString>("settings"); // the folder holding orvane.ini, "" = none
    QTest::addColumn<QString>("lang"); // config/lang there
    QTest::addColumn<QString>("catalogueAt"); // the folder holding orvaneconfig_en.lan
    QTest::addColumn<QString>("desktop"); // the desktop's LANG
    QTest::addColumn<bool>("english");

    QTest::newRow("workbench's English on a Chinese desktop") << "work"
                                                              << "work"
                                                              << "en"
                                                              << "work"
                                                              << "zh_CN.UTF-8" << true;
    // When started in the home folder, both the settings and the catalogue are found in .orvane
    // below it.
    QTest::newRow("started from home: ~/.orvane's choice") << "home"
                                                           << "home/.orvane"
                                                           << "en"
                                                           << "home/.orvane"
                                                           << "zh_CN.UTF-8" << true;
    // The saved language has no catalogue in the folder, and the English one next to it is not
    // used instead, not even on an English desktop. The source texts remain.
    QTest::newRow("workbench's choice without catalogue, English desktop")
        << "work"
        << "work"
        << "de"
        << "work"
        << "en_US.UTF-8" << false;
    QTest::newRow("unchosen, English desktop") << "work"
                                               << ""
                                               << ""
                                               << "work"
                                               << "en_US.UTF-8" << true;
    QTest::newRow("unchosen, German desktop") << "work"
                                              << ""
                                              << ""
                                              << "work"
                                              << "de_DE.UTF-8" << true;
    QTest::newRow("unchosen, Chinese desktop") << "work"
                                               << ""
                                               << ""
                                               << "work"
                                               << "zh_CN.UTF-8" << false;
    QTest::newRow("unchosen, no language set") << "work"
                                               << ""
                                               << ""
                                               << "work"
                                               << "C.UTF-8" << false;
    // The .orvane folder is not created for this row, so the listing taken after the run also
    // shows that the start did not create it.
    QTest::newRow("started from home without ~/.orvane") << "home"
                                                         << ""
                                                         << ""
                                                         << "work"
                                                         << "zh_CN.UTF-8" << false;
}

// A start with a chosen LANG in a scratch home; it finds the settings by the workbench's rule and
// leaves every folder as it was.
void TestConfiguratorEnglish::startChoosesLanguage()
{
    QFETCH(QString, cwd);
    QFETCH(QString, settings);
    QFETCH(QString, lang);
    QFETCH(QString, catalogueAt);
    QFETCH(QString, desktop);
    QFETCH(bool, english);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    // The same folder may occur twice in this list; mkpath also succeeds for a folder that exists.
    for (const QString &folder : {QString("work"), QString("home"), settings, catalogueAt}) {
        if (!folder.isEmpty())
            QVERIFY(dir.mkpath(folder));
    }
    if (!settings.isEmpty())
        QSettings(dir.filePath(settings + "/orvane.ini"), QSettings::IniFormat)
            .setValue("config/lang", lang);
    const QString catalogue = dir.filePath(catalogueAt + "/orvaneconfig_en.lan");
    QVERIFY(QFile::copy(CATALOGUE, catalogue));
    // Each entry is the path with the size appended, so files that appear, vanish or change size
    // alter the list. Hidden entries are needed to see .orvane, and sorting is needed because the
    // iterator promises no order.
    auto listing = [&dir] {
        QStringList files;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next() + QString::number(QFileInfo(it.filePath()).size());
        files.sort();
        return files;
    };
    // Taken after the setup and before the start, so differences can come from the run alone.
    const QStringList before = listing();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, so a value from the tester's own session would
    // decide the language instead of the row.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
        env.remove(name);
    env.insert("LANG", desktop);
    // The scratch home keeps the tester's own ~/.orvane out of the result.
    env.insert("HOME", dir.filePath("home"));
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(dir.filePath(cwd));
    probe.start(LANGUAGE_PROBE, QStringList());
    // This also fails if the program could not be started.
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);

    const QString installed = QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    // The probe prints the path of the catalogue it installed, or nothing for the source texts.
    // The expected path is canonical, with symbolic links resolved, because the temporary folder
    // may itself lie behind a link.
    QCOMPARE(installed, english ? QFileInfo(catalogue).canonicalFilePath() : QString());
    QCOMPARE(listing(), before);
}

// The form is a widget, so this test needs the full application object and not the one without a
// GUI.
QTEST_MAIN(TestConfiguratorEnglish)

#include "tst_configuratorenglish.moc"
