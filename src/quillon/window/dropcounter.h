#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;

// Datagrams lost since the last reset, on the receive queue or at the daily file, shown in the
// form's label through a format such as "dropped: %1". The label shows only once something was
// lost, so that a loss stays in sight after its messages have scrolled out of the log. In a run
// of reports the label is updated once, at the run's end.
class DropCounter
{
public:
    DropCounter() = default;
    Q_DISABLE_COPY_MOVE(DropCounter)

    void setLabel(QLabel *label, const QString &format);
    void count(quint64 datagrams);
    void reset();
    quint64 total() const { return m_total; }

private:
    void update();
    void show();

    quint64 m_total = 0;
    QLabel *m_label = nullptr; // the form's
    QString m_format;
};
