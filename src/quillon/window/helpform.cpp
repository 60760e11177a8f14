// The help dialog: one page on the send-buffer syntax, JSON calls and the byte commands.
#include "helpform.h"

#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>

namespace {

// One sample of the JSON section: an explanatory line and the call itself. Both are UTF-8 and
// plain text, escaped only when the page is built.
struct Example
{
    const char *comment;
    const char *call;
};

const Example examples[] = {
    {"//获取主机信息 ", R"({"call":"system.info"})"},
    {"//获取通道信息", R"({"call":"channel.info"})"},
    {"//打开通道", R"({"call":"channel.open"})"},
    {"//切换到mp3音源", R"({"call":"player.setSource", "arg":{"source":0}})"},
    {"//切换到云音乐音源", R"({"call":"player.setSource", "arg":{"source":5}})"},
    {"//模糊播放", R"({"call":"player.play","arg":{"name":"Mavro", "source":5, "autoOpen":true}})"},
    {"//临时播放", R"({"call":"player.play","arg":{"url":"/local/欢迎.wav", "tmp":true}})"},
    {"//获取播放列表", R"({"arg":{"begin":0,"name":"play","size":8},"call":"list.mediaList"})"},
    {"//播放指定歌曲", R"({"arg":{"albumId":2,"id":3},"call":"player.play"})"},
    {"//获取播放信息", R"({"call":"player.info"} )"},
    {"//获取列表", R"({"arg":{"begin":0,"id":0,"size":8,"type":2},"call":"list.dirNodeList"})"},
    {"//修改音量", R"({"call":"player.setVolume", "arg":{"volume":120}})"},
    {"//下一首", R"({"call":"player.playNext"})"},
    {"//关闭通道", R"({"call":"channel.close"})"},
};
// A zero-based index into examples, here the mp3 source entry; adding or removing an entry before
// it means adjusting this number.
constexpr int mp3Example = 3; // followed by a paragraph holding one blank, not an empty one

// The older byte commands of one player channel: header, channel, opcode, argument, check.
struct ByteCommand
{
    // UTF-8 label shown in front of the bytes.
    const char *name;
    uchar header;
    uchar opcode;
    uchar argument;
};

// The rows leave out the channel and the check byte, which byteCommandLine() fills in. Each row is
// printed once per channel, so these 16 rows give 128 lines.
const ByteCommand byteCommands[] = {
    {"打开", 0xA3, 0x07, 0x01},     {"关闭", 0xA3, 0x03, 0xFF},
    {"下一曲", 0xA3, 0x09, 0x00},   {"上一曲", 0xA3, 0x05, 0x00},
    {"暂停", 0xA3, 0x02, 0x01},     {"播放", 0xA3, 0x02, 0x00},
    {"静音", 0xAB, 0x00, 0xFF},     {"取消静音", 0xAB, 0x01, 0xFF},
    {"音量++", 0xA3, 0x08, 0x00},   {"音量--", 0xA3, 0x06, 0x00},
    {"MP3音源", 0xA3, 0x0B, 0x00},  {"云音乐音源", 0xA3, 0x0F, 0x00},
    {"AUX1音源", 0xA3, 0x06, 0x00}, {"AUX2音源", 0xA3, 0x0C, 0x00},
    {"FM音源", 0xA3, 0x0A, 0x00},   {"FM搜台", 0xBA, 0x00, 0x00},
};
// Channels are numbered from 0, so the page lists 0 to 7.
constexpr int playerChannels = 8;

// Read as Latin-1 by helpPage(), so it has to stay within that character set, unlike the UTF-8
// tables above.
const char syntaxText[]
    = "all characters in a send buf is traited  as it is (or UTF8 for multibyte "
      "char) , if you want send a hexdecimal characters, you should put those "
      "sub string in [ ], etc, [FF AB CD 12 12], space and [ ] will be trimmed "
      "when send out. (double [[ for a normal [ character) ";

const char sansStyle[] = "font-family:'Sans Serif'; font-size:10pt;";
const char boldStyle[] = "font-family:'Sans Serif'; font-size:10pt; font-weight:600;";
const char redStyle[] = "font-family:'Sans Serif'; font-size:10pt; color:#ef2929;";
// Shared by the filled and the empty paragraphs, so that both sit flush and blank lines come only
// from emptyParagraph() or a blank's paragraph.
const char margins[] = "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                       "-qt-block-indent:0; text-indent:0px;";

// Takes plain text and escapes it here, so callers must not escape it first. Both places are
// filled by one arg() call, which leaves a percent sign in the text alone.
QString span(const char *style, const QString &text)
{
    return QStringLiteral("<span style=\" %1\">%2</span>")
        .arg(QLatin1String(style), text.toHtmlEscaped());
}

// Takes finished HTML and does not escape it: plain text needs toHtmlEscaped() or span() first, or
// the quotes and angle brackets in it would be read as markup.
QString paragraph(const QString &content)
{
    return QStringLiteral("<p style=\" %1\">%2</p>\n").arg(QLatin1String(margins), content);
}

QString emptyParagraph()
{
    // The -qt-paragraph-type property is how Qt's rich text marks a paragraph without content; the
    // line break gives it its height.
    return QStringLiteral("<p style=\"-qt-paragraph-type:empty; %1\"><br /></p>\n")
        .arg(QLatin1String(margins));
}

QString byteCommandLine(const ByteCommand &command, int channel)
{
    // The check is the XOR of channel, opcode and argument; the header takes no part. The operands
    // are promoted to int, so the result is cut back to one byte. For 打开 on channel 1 that is 01 ^
    // 07 ^ 01 = 07, and the line ends in a301070107; on channel 2 it is 04, giving a302070104.
    const auto check = uchar(channel ^ command.opcode ^ command.argument);
    // Each byte is written as two lower-case hex digits without separators, so a command always
    // shows as ten digits.
    return QString::fromUtf8(command.name)
        + QString::asprintf(" %02x%02x%02x%02x%02x", command.header, channel, command.opcode,
                            command.argument, check);
}

QString examplesPart()
{
    QString html = paragraph(span(redStyle, QString::fromUtf8("ORVANE JSON协议 ")));
    for (int i = 0; i < int(std::size(examples)); ++i) {
        // The comments and calls are not styled, so they skip span() and have to be escaped here;
        // the quotes of the JSON would otherwise go into the HTML raw.
        html += paragraph(QString::fromUtf8(examples[i].comment).toHtmlEscaped());
        html += paragraph(QString::fromUtf8(examples[i].call).toHtmlEscaped());
        html += i == mp3Example ? paragraph(QStringLiteral(" ")) : emptyParagraph();
    }
    return html;
}

QString byteCommandsPart()
{
    QString html = paragraph(span(redStyle, QString::fromUtf8("建议使用最新的JSON协议")));
    html += emptyParagraph();
    html += paragraph(span(boldStyle, QStringLiteral("OV CMD:")));
    // These three commands do not depend on a player channel, so they stand as fixed text ahead of
    // the generated lists.
    html += paragraph(span(boldStyle, QStringLiteral(" "))
                      + span(sansStyle, QString::fromUtf8("搜索主机:ce00ce ")));
    html += paragraph(span(sansStyle, QString::fromUtf8("心跳检测:cf10df   ")));
    html += paragraph(span(sansStyle, QString::fromUtf8("获取通道信息:ccff0000ff   ")));
    html += emptyParagraph();
    // Goes channel by channel, with the complete command table under each heading, so a reader
    // finds all commands of one channel together.
    for (int channel = 0; channel < playerChannels; ++channel) {
        html += paragraph(QString::fromUtf8("通道 ") + QString::number(channel));
        for (const ByteCommand &command : byteCommands)
            html += paragraph(byteCommandLine(command, channel).toHtmlEscaped());
    }
    return html;
}

// The byte-command lines are generated from the command table, so no check byte can be wrong;
// the whole page still passes through the translation, which may replace it.
QString helpPage()
{
    // The pre-wrap rule keeps runs of blanks and trailing blanks, which HTML would otherwise
    // collapse; the paragraph holding a single blank relies on it too.
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
               "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
               "<html><head><meta name=\"qrichtext\" content=\"1\" />"
               "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head>"
               "<body style=\" font-family:'Ubuntu'; font-size:11pt; font-weight:400; "
               "font-style:normal;\">\n")
        + paragraph(span(boldStyle, QStringLiteral("Send buffer syntax:")))
        + paragraph(span(sansStyle, QLatin1String(syntaxText))) + emptyParagraph() + examplesPart()
        + byteCommandsPart() + QStringLiteral("</body></html>");
}

} // namespace

// The dialog is built in code, without a form file: one text view fills it, and its content is set
// last by retranslateUi(). The view, the layout and the shortcut are children of the dialog and
// are deleted with it.
HelpForm::HelpForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_info(new QTextEdit(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HelpForm"));
    resize(416, 378);
    setMinimumSize(0, 0);
    setLocale(QLocale::c());

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vlayout1"));
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setContextMenuPolicy(Qt::NoContextMenu);
    m_info->setAcceptDrops(false);
    // Without a horizontal bar the page relies on the view wrapping long lines to its width.
    m_info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of being taken by the text view.
    m_info->setTabChangesFocus(true);
    m_info->setUndoRedoEnabled(false);
    // The editable flag is left out, which makes the page read-only while its text can still be
    // selected and copied by mouse or keyboard.
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                    | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    layout->addWidget(m_info);

    // F1 pressed while the dialog is active closes it.
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(closeKey, &QShortcut::activated, this, &QDialog::close);
    retranslateUi();
}

void HelpForm::retranslateUi()
{
    setWindowTitle(tr("Help"));
    // The complete generated page is the translation key, so any change to a table, a style or a
    // sentence makes an existing translation stop matching, and the generated page is shown
    // instead. tr() takes UTF-8, and the temporary byte array lives until the end of this
    // statement, which keeps the pointer valid during the call.
    m_info->setHtml(tr(helpPage().toUtf8().constData()));
}
