// The English catalogues of both programs complete and in step with their code; the workbench's
// shown when config/lang names it, and what goes on the wire or into the log file reads the same
// in it.
#include "quillon.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type;
};

QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            message = {context, xml.readElementText(), QString(), QString()};
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value("type").toString();
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    return messages;
}

// Han characters and the full-width punctuation of the Chinese texts.
const QRegularExpression
    chinese(QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

} // namespace

class TestEnglish : public QObject
{
    Q_OBJECT

public:
    explicit TestEnglish(Quillon &app)
        : m_app(app)
    {
    }

private slots:
    void initTestCase();
    void catalogueIsComplete_data();
    void catalogueIsComplete();
    void everyTextOfTheCodeIsTranslated_data();
    void everyTextOfTheCodeIsTranslated();
    void helpPageKeepsItsBytes();
    void wireAndLogTextsStay_data();
    void wireAndLogTextsStay();
    void workbenchShowsEnglish();
    void fontFromTheCatalogue();

private:
    Quillon &m_app;
    QTemporaryDir m_dir;
    QTranslator m_catalogue;
    QList<Message> m_messages;
};

// The workbench starts in a folder of its own holding the catalogue and config/lang = en.
void TestEnglish::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::copy(CATALOGUE, m_dir.filePath("en.lan")));
    {
        QSettings ini(m_dir.filePath("orvane.ini"), QSettings::IniFormat);
        ini.setValue("config/lang", "en");
    }
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(m_catalogue.load(CATALOGUE));
    m_messages = readTs(TS_FILE);
    QVERIFY(m_messages.size() > 50);
    QVERIFY(m_app.build());
    m_app.mainWindow().show();
}

void TestEnglish::catalogueIsComplete_data()
{
    QTest::addColumn<QString>("ts");
    QTest::newRow("workbench") << TS_FILE;
    QTest::newRow("configurator") << CONFIGURATOR_TS_FILE;
}

void TestEnglish::catalogueIsComplete()
{
    QFETCH(QString, ts);
    const QList<Message> messages = readTs(ts);
    QVERIFY(!messages.isEmpty());
    for (const Message &message : messages) {
        const QString where = message.context + ": " + message.source.left(60);
        QVERIFY2(message.type.isEmpty(), qPrintable(where));
        QVERIFY2(!message.translation.isEmpty(), qPrintable(where));
    }
}

void TestEnglish::everyTextOfTheCodeIsTranslated_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("compiled");
    QTest::addColumn<int>("atLeast"); // texts lupdate must find, so that a broken scan fails
    QTest::newRow("workbench") << SOURCE_DIR << CATALOGUE << 50;
    QTest::newRow("configurator") << CONFIGURATOR_SOURCE_DIR << CONFIGURATOR_CATALOGUE << 30;
}

// lupdate over the program's code finds no text the compiled catalogue leaves out.
void TestEnglish::everyTextOfTheCodeIsTranslated()
{
    QFETCH(QString, sources);
    QFETCH(QString, compiled);
    QFETCH(int, atLeast);
    QTranslator catalogue;
    QVERIFY(catalogue.load(compiled));
    const QString found = m_dir.filePath("found.ts");
    QFile::remove(found);
    QProcess lupdate;
    lupdate.start(LUPDATE, {"-silent", sources, "-ts", found});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QList<Message> code = readTs(found);
    QVERIFY(code.size() > atLeast);
    for (const Message &message : code) {
        const QString translation = catalogue.translate(message.context.toUtf8().constData(),
                                                        message.source.toUtf8().constData());
        QVERIFY2(!translation.isEmpty(), qPrintable(message.context + ": " + message.source));
    }
}

// The help page is translated whole; its byte commands must keep every byte.
void TestEnglish::helpPageKeepsItsBytes()
{
    const QRegularExpression bytes(QStringLiteral(">[^<>]+ ([0-9a-f]{10})</p>"));
    auto commands = [&bytes](const QString &page) {
        QStringList found;
        for (auto it = bytes.globalMatch(page); it.hasNext();)
            found << it.next().captured(1);
        return found;
    };
    int pages = 0;
    for (const Message &message : qAsConst(m_messages)) {
        if (message.context != "HelpForm" || message.source.size() < 1000)
            continue;
        ++pages;
        QCOMPARE(commands(message.source).size(), 128);
        QCOMPARE(commands(message.translation), commands(message.source));
    }
    QCOMPARE(pages, 1);
}

void TestEnglish::wireAndLogTextsStay_data()
{
    QTest::addColumn<QString>("source");
    // Logged through the output pane, so it lands in the daily log file as it reads.
    QTest::newRow("refused address") << "device ip is invalid!";
    QTest::newRow("broadcast data") << "[ ce 00 ce ]";
    QTest::newRow("timer data") << "[ cf 00 cf ]";
    QTest::newRow("port") << "10061";
    QTest::newRow("search name") << "Pelin";
    QTest::newRow("call 0")
        << R"({"call":"player.play","arg":{"id":1, "source":5, "autoOpen":true}})";
    QTest::newRow("call 3")
        << R"({"call":"list.dirNodeList", "arg":{"id":0, "begin":0, "size":8, "source":5}})";
    QTest::newRow("media path") << "/xx/xx.xxx";
}

void TestEnglish::wireAndLogTextsStay()
{
    QFETCH(QString, source);
    QCOMPARE(m_catalogue.translate("ClientForm", source.toUtf8().constData()), source);
}

// No Chinese text is left on any widget of the window, the help dialog included; only the
// file name on the device in one of the help page's JSON examples stays.
void TestEnglish::workbenchShowsEnglish()
{
    QMainWindow &window = m_app.mainWindow();
    QCOMPARE(window.windowTitle(), QString("Orvane workbench -- press F1 for help"));
    auto *tabs = window.findChild<QTabWidget *>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QString("Network control"));
    QCOMPARE(tabs->tabText(1), QString("Notepad"));

    QStringList texts;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        texts << widget->windowTitle() << widget->toolTip() << widget->whatsThis();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            texts << box->title();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts << edit->text();
        if (auto *edit = qobject_cast<QTextEdit *>(widget))
            texts << edit->toPlainText().remove(QString::fromUtf8("/local/欢迎.wav"));
    }
    QVERIFY(texts.join(QString()).contains("Channel info"));
    QVERIFY(texts.join(QString()).contains("Send buffer syntax:"));
    for (const QString &text : qAsConst(texts))
        QVERIFY2(!text.contains(chinese), qPrintable(text));
}

// The catalogue's font list names families a Debian desktop has; the first one installed wins.
void TestEnglish::fontFromTheCatalogue()
{
    const QString list = m_catalogue.translate("Quillon", "font");
    QVERIFY(list.startsWith("DejaVu Sans,10;"));
    QCOMPARE(QApplication::font().family(), QString("DejaVu Sans"));
    QCOMPARE(QApplication::font().pointSize(), 10);
    QCOMPARE(settingsValue("config", "/lang", QString()), QString("en"));
}

int main(int argc, char *argv[])
{
    Quillon app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestEnglish test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_english.moc"
