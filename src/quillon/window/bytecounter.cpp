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
// total needs more or less room than the last.
void ByteCounter::show()
{
    m_label->setText(QString::number(m_total));
    const QSize needed = m_label->sizeHint();
    if (m_label->minimumSize() != needed || m_label->maximumSize() != needed)
        m_label->setFixedSize(needed);
}
