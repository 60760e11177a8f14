/*
 * A dialog titled "Help" that F1 closes again, through a shortcut tied to its close().
 */
#include "helpform.h"

#include <QKeySequence>
#include <QShortcut>

HelpForm::HelpForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(tr("Help"));
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(closeKey, &QShortcut::activated, this, &QDialog::close);
}
