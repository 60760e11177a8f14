// One of the form's byte counters and the label that shows it.
#include "bytecounter.h"

#include "reportbatch.h"

#include <QLabel>

void ByteCounter::setLabel(QLabel *label)
{
    m_label = label;
}

void ByteCounter::count(qint32 bytes)
{
    m_total = bytes < 0 ? 0 : m_total + static_cast<quint32>(bytes);
    if (m_label)
        ReportBatch::defer(m_label, [this] { show(); });
}

// A label whose text changes asks its layout to run again, and in the main window's tab widget
// that repaints the whole page. Held at the size its text needs, the counter asks only when a
// total needs more or less room than the last. A label's size hint never falls below its
// minimum size, so a shorter total lets go of the old size first.
void ByteCounter::show()
{
    const QString text = QString::number(m_total);
    if (text.size() < m_label->text().size())
        m_label->setMinimumSize(0, 0);
    m_label->setText(text);
    const QSize needed = m_label->sizeHint();
    if (m_label->minimumSize() != needed || m_label->maximumSize() != needed)
        m_label->setFixedSize(needed);
}
