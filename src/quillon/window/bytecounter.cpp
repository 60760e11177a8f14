// One of the form's byte counters and the label that shows it.
#include "bytecounter.h"

#include "countlabel.h"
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

void ByteCounter::show()
{
    showCountText(m_label, QString::number(m_total));
}
