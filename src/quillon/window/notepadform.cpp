// The notes page, which the workbench fills with a copy of its log.
#include "notepadform.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

NotepadForm::NotepadForm(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_editor(new QPlainTextEdit(this))
{
    resize(680, 450);
    m_editor->setAcceptDrops(false);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setTabChangesFocus(false);
    m_editor->setUndoRedoEnabled(true);
    m_editor->setTextInteractionFlags(Qt::TextEditorInteraction);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_editor);

    // The first letter of the shortcut's name tells jumptab() the direction.
    addJumpKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), QStringLiteral("n"));
    addJumpKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QStringLiteral("l"));
    setWindowTitle(tr("Notepad"));
}

void NotepadForm::addJumpKey(const QKeySequence &key, const QString &name)
{
    auto *shortcut = new QShortcut(key, this);
    shortcut->setObjectName(name);
    connect(shortcut, &QShortcut::activated, this, &NotepadForm::jumptab);
}

bool NotepadForm::init()
{
    return true;
}

void NotepadForm::updateText(const QString &text)
{
    m_editor->setPlainText(text); // also starts the undo history afresh
}

void NotepadForm::jumptab()
{
    // A tab page's parent is the tab widget's internal page stack.
    auto *tabs
        = parentWidget() ? qobject_cast<QTabWidget *>(parentWidget()->parentWidget()) : nullptr;
    if (!tabs)
        return;
    const int count = tabs->count();
    int index = tabs->indexOf(this);
    const bool forward = sender() && sender()->objectName().startsWith(QLatin1Char('n'));
    if (forward) {
        index = index + 1 < count ? index + 1 : 0;
    } else {
        index -= 1;
        if (index < 0)
            index = count > 0 ? count - 1 : 0;
    }
    tabs->setCurrentIndex(index);
}
