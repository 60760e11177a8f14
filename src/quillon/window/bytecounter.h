#pragma once

#include <QtGlobal>

class QLabel;

// A byte total since the last reset, wrapping at 2^32, shown as an unsigned decimal number in
// the form's label. In a run of reports the label shows the total once, at the run's end.
class ByteCounter
{
public:
    ByteCounter() = default;
    Q_DISABLE_COPY_MOVE(ByteCounter)

    void setLabel(QLabel *label);
    // Adds bytes to the total, or resets it for a negative count, and shows it.
    void count(qint32 bytes);
    quint32 total() const { return m_total; }

private:
    void show();

    quint32 m_total = 0;
    QLabel *m_label = nullptr; // the form's
};
