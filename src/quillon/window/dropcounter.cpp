// The form's count of datagrams lost and the label that shows it.
#include "dropcounter.h"

#include "countlabel.h"
#include "reportbatch.h"

#include <QLabel>

void DropCounter::setLabel(QLabel *label, const QString &format)
{
    m_label = label;
    m_format = format;
    update();
}

void DropCounter::count(quint64 datagrams)
{
    m_total += datagrams;
    update();
}

void DropCounter::reset()
{
    m_total = 0;
    update();
}

void DropCounter::update()
{
    if (m_label)
        ReportBatch::defer(m_label, [this] { show(); });
}

void DropCounter::show()
{
    m_label->setVisible(m_total > 0);
    showCountText(m_label, m_format.arg(m_total));
}
