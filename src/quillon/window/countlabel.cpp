// A counter's label that asks for a new layout only when its text needs another size.
#include "countlabel.h"

#include <QLabel>

// A label whose text changes asks its layout to run again, and in the main window's tab widget
// that repaints the whole page. Held at the size its text needs, the label asks only when a
// text needs more or less room than the last. A label's size hint never falls below its
// minimum size, so a shorter text lets go of the old size first.
void showCountText(QLabel *label, const QString &text)
{
    if (text.size() < label->text().size())
        label->setMinimumSize(0, 0);
    label->setText(text);
    const QSize needed = label->sizeHint();
    if (label->minimumSize() != needed || label->maximumSize() != needed)
        label->setFixedSize(needed);
}
