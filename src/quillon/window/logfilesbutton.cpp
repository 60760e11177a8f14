// The button that shows and switches the daily log file and the capture.
#include "logfilesbutton.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QUrl>

#include <utility>

LogFilesButton::LogFilesButton(QAbstractButton *writeLogBox, Paths paths, QWidget *parent)
    : QToolButton(parent)
    , m_writeLogBox(writeLogBox)
    , m_paths(std::move(paths))
{
    setObjectName(QStringLiteral("logFilesBtn"));
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *menu = new QMenu(this);
    m_writeLog = menu->addAction(tr("写日志文件"));
    m_writeLog->setObjectName(QStringLiteral("writeLogFile"));
    m_writeLog->setCheckable(true);
    m_writeLog->setChecked(m_writeLogBox->isChecked());
    m_record = menu->addAction(tr("记录抓包"));
    m_record->setObjectName(QStringLiteral("recordCapture"));
    m_record->setCheckable(true);
    menu->addSeparator();
    m_openFolder = menu->addAction(tr("打开日志文件夹"));
    m_openFolder->setObjectName(QStringLiteral("openLogFolder"));
    setMenu(menu);

    connect(m_writeLog, &QAction::triggered, m_writeLogBox, &QAbstractButton::click);
    connect(m_writeLogBox, &QAbstractButton::toggled, this, [this](bool on) {
        m_writeLog->setChecked(on);
        showState();
    });
    connect(m_record, &QAction::toggled, this, &LogFilesButton::showState);
    connect(m_openFolder, &QAction::triggered, this, &LogFilesButton::openFolder);
    showState();
}

bool LogFilesButton::isRecording() const
{
    return m_record->isChecked();
}

// QToolButton leaves no room for the menu's arrow, which is drawn at the right end over a text
// centred on the whole button: the text gets the arrow's width on both sides here.
QSize LogFilesButton::sizeHint() const
{
    const QSize text = QToolButton::sizeHint();
    const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
    return {text.width() + 2 * arrow, text.height()};
}

QSize LogFilesButton::minimumSizeHint() const
{
    return {fontMetrics().height() * 2, sizeHint().height()};
}

// Given less than its size hint, the button leaves out the arrow, then the words, rather than
// show a text cut off or under the arrow.
void LogFilesButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (width() < sizeHint().width()) {
        option.features &= ~QStyleOptionToolButton::HasMenu;
        option.text = shownText();
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

// The words need their width inside the frame, and half a space on either side.
QString LogFilesButton::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int words
        = metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(QLatin1Char(' '));
    return width() >= words + 2 * frame ? text() : marks();
}

bool LogFilesButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        showPaths();
    return QToolButton::event(event);
}

// The tip says in words what the marks say.
void LogFilesButton::showPaths()
{
    const auto state = [](bool on) { return on ? tr("开") : tr("关"); };
    setToolTip(
        tr("日志文件 (%1): %2")
            .arg(state(m_writeLogBox->isChecked()), QDir::toNativeSeparators(m_paths.logFile()))
        + QLatin1Char('\n')
        + tr("抓包文件 (%1): %2")
              .arg(state(m_record->isChecked()), QDir::toNativeSeparators(m_paths.captureFile())));
}

// Marks rather than words: the counters' row has room for little more.
void LogFilesButton::showState()
{
    const QString both = marks();
    setText(tr("日志%1 抓包%2").arg(both.at(0), both.at(1)));
    showPaths();
}

QString LogFilesButton::marks() const
{
    const auto mark = [](bool on) { return on ? QChar(0x25CF) : QChar(0x25CB); }; // ● ○
    return QString(mark(m_writeLogBox->isChecked())) + mark(m_record->isChecked());
}

// The folder is made when missing, so that there is something to open.
void LogFilesButton::openFolder()
{
    const QString folder = m_paths.folder();
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
