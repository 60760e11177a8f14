// Works the program's widgets as the end-to-end test's commands say, and answers each.

#include "widgetdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

WidgetDriver::WidgetDriver(const QString &serverName, QObject *parent)
    : QObject(parent)
{
    // Connected before the connection is asked for, so the first command cannot arrive unheard.
    connect(&m_socket, &QLocalSocket::readyRead, this, &WidgetDriver::readCommands);
    m_socket.connectToServer(serverName);
}

void WidgetDriver::readCommands()
{
    // One signal may bring several commands or only part of one: whole lines are answered in turn,
    // and a part stays in the socket until its newline comes.
    while (m_socket.canReadLine()) {
        const QString command = QString::fromUtf8(m_socket.readLine()).chopped(1);
        m_socket.write(run(command).toUtf8() + '\n');
        // Sent now because after "quit" the event loop soon ends: run() has only queued the quit,
        // and this write comes before the loop gets to it.
        m_socket.flush();
    }
}

QString WidgetDriver::run(const QString &command)
{
    const QString verb = command.section(QLatin1Char(' '), 0, 0);
    if (verb == QLatin1String("quit")) {
        // After the answer has gone out.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QStringLiteral("ok");
    }
    const QString name = command.section(QLatin1Char(' '), 1, 1);
    QWidget *widget = find(name);
    if (!widget)
        return QStringLiteral("missing ") + name;
    // The rest of the line with its spaces: "set edtBuf0 [ cf 00 cf ]" gives the verb "set", the
    // name "edtBuf0" and the text "[ cf 00 cf ]".
    const QString text = command.section(QLatin1Char(' '), 2);
    // At most one of these casts succeeds, so a verb that does not suit the widget, such as
    // "click" on a line edit, ends at "unknown".
    auto *button = qobject_cast<QAbstractButton *>(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    auto *spin = qobject_cast<QSpinBox *>(widget);
    if (verb == QLatin1String("click") && button)
        button->click();
    else if (verb == QLatin1String("set") && combo)
        combo->setEditText(text);
    else if (verb == QLatin1String("set") && edit)
        edit->setText(text);
    else if (verb == QLatin1String("set") && spin)
        spin->setValue(text.toInt());
    else if (verb == QLatin1String("items") && combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return QStringLiteral("items ") + items.join(QLatin1Char(','));
    } else
        return QStringLiteral("unknown");
    // Says that the widget was told, not that it changed: a disabled button ignores click() and
    // still gets this answer.
    return QStringLiteral("ok");
}

QWidget *WidgetDriver::find(const QString &name)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}
