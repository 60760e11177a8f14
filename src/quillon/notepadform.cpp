/*
 * A plain text editor that fills its widget; updateText() replaces the whole text, edits included.
 */
#include "notepadform.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

NotepadForm::NotepadForm(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_editor(new QPlainTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_editor);
    setWindowTitle(tr("Notepad"));
}

// The constructor has already built everything, so there is nothing here to fail.
bool NotepadForm::init()
{
    return true;
}

void NotepadForm::updateText(const QString &text)
{
    m_editor->setPlainText(text);
}
