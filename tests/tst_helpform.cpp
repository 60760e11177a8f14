// Tests of the help dialog's page and its keys.
#include "helpform.h"

#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

// Checks one dialog, built once and shared by the test functions, through the plain text and the
// key handling of its text widget. Setup finds that widget, then the page tests split its text
// into lines and compare whole lines, blanks included. The last two tests show the dialog and send
// it keys. Functions run in the order declared, so the size is compared before anything has shown
// the window.
class TestHelpForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogAndPage();
    void byteCommandsFollowTheCheckRule();
    void byteCommandLines_data();
    void byteCommandLines();
    void pageCannotBeChanged();
    void f1Closes();

private:
    QStringList lines() const { return m_info->toPlainText().split('\n'); }

    HelpForm m_help;
    QTextEdit *m_info = nullptr;
};

void TestHelpForm::initTestCase()
{
    m_info = m_help.findChild<QTextEdit *>("info");
    // A failure here makes Qt Test skip the other functions, so none of them uses a null m_info.
    // The dialog owns the widget.
    QVERIFY(m_info);
}

void TestHelpForm::dialogAndPage()
{
    QCOMPARE(m_help.objectName(), QString("HelpForm"));
    QCOMPARE(m_help.windowTitle(), QString("Help"));
    QCOMPARE(m_help.size(), QSize(416, 378));
    const QStringList text = lines();
    QCOMPARE(text.value(0), QString("Send buffer syntax:"));
    QCOMPARE(text.value(1),
             QString("all characters in a send buf is traited  as it is (or UTF8 for multibyte "
                     "char) , if you want send a hexdecimal characters, you should put those sub "
                     "string in [ ], etc, [FF AB CD 12 12], space and [ ] will be trimmed when "
                     "send out. (double [[ for a normal [ character) "));
    const int examples = text.indexOf("ORVANE JSON协议 ");
    QVERIFY(examples > 0);
    QCOMPARE(text.mid(examples + 1, 2),
             QStringList({"//获取主机信息 ", R"({"call":"system.info"})"}));
    QCOMPARE(text.mid(examples + 11, 3),
             QStringList({R"({"call":"player.setSource", "arg":{"source":0}})", " ",
                          "//切换到云音乐音源"}));
    QVERIFY(text.contains(R"({"call":"player.info"} )"));
    QVERIFY(text.contains("//关闭通道"));
    for (const char *command :
         {" 搜索主机:ce00ce ", "心跳检测:cf10df   ", "获取通道信息:ccff0000ff   "})
        QVERIFY2(text.contains(QString::fromUtf8(command)), command);
}

void TestHelpForm::byteCommandsFollowTheCheckRule()
{
    const QStringList text = lines();
    const int table = text.indexOf("通道 0");
    QVERIFY(table > 0);
    // A name without blanks, one blank, then ten lower-case hex digits, which are five bytes.
    const QRegularExpression line("^(\\S+) ([0-9a-f]{10})$");
    int commands = 0;
    for (int channel = 0; channel < 8; ++channel) {
        // A channel takes 17 lines, its heading and 16 commands, so channel 7 starts at table +
        // 119. Past the end value() gives an empty string, which fails the comparison instead of
        // reading out of range.
        QCOMPARE(text.value(table + channel * 17), QString("通道 %1").arg(channel));
        for (int i = 1; i <= 16; ++i) {
            const QString entry = text.value(table + channel * 17 + i);
            const QRegularExpressionMatch match = line.match(entry);
            QVERIFY2(match.hasMatch(), qPrintable(entry));
            const QByteArray bytes = QByteArray::fromHex(match.captured(2).toLatin1());
            QCOMPARE(int(uchar(bytes[1])), channel);
            // The fifth byte is the XOR of the second to fourth: for a307070101, 07 ^ 07 ^ 01 =
            // 01. The first byte takes no part. XOR works on int, so the cast brings the result
            // back to one unsigned byte.
            QCOMPARE(uchar(bytes[4]), uchar(bytes[1] ^ bytes[2] ^ bytes[3]));
            ++commands;
        }
    }
    QCOMPARE(commands, 128);
}

// The XOR rule accepts wrong bytes as long as the fifth agrees with them, so these rows pin
// complete lines.
void TestHelpForm::byteCommandLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("channel 7 open") << "打开 a307070101";
    QTest::newRow("channel 3 play") << "播放 a303020001";
    QTest::newRow("channel 0 mute") << "静音 ab0000ffff";
    QTest::newRow("channel 5 AUX1 as volume down") << "AUX1音源 a305060003";
    QTest::newRow("channel 5 volume down") << "音量-- a305060003";
    QTest::newRow("channel 1 FM search") << "FM搜台 ba01000001";
}

void TestHelpForm::byteCommandLines()
{
    QFETCH(QString, line);
    QVERIFY(lines().contains(line));
}

void TestHelpForm::pageCannotBeChanged()
{
    // Comparing HTML also catches a change of formatting that plain text would not show.
    const QString before = m_info->toHtml();
    m_help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_help));
    m_info->setFocus();
    QTest::keyClicks(m_info, "typed");
    QTest::keyClick(m_info, Qt::Key_Delete);
    QCOMPARE(m_info->toHtml(), before);
    QVERIFY(m_info->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(!m_info->textInteractionFlags().testFlag(Qt::TextEditable));
}

void TestHelpForm::f1Closes()
{
    m_help.show();
    // Shortcuts work only in the active window, so the test asks for activation and waits for it
    // before sending the key.
    QApplication::setActiveWindow(&m_help);
    QVERIFY(QTest::qWaitForWindowActive(&m_help));
    QTest::keyClick(&m_help, Qt::Key_F1);
    QVERIFY(!m_help.isVisible());
}

// Creates the QApplication before the test object, which the HelpForm member needs because a
// widget cannot be constructed without one.
QTEST_MAIN(TestHelpForm)
#include "tst_helpform.moc"
