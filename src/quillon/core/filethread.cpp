// What a file's own thread tells its owner.
#include "filethread.h"

// Always from the owner's event loop, whichever thread found it.
void FileThreadBase::tell(const Report &report)
{
    for (const QString &text : report.messages)
        QMetaObject::invokeMethod(
            this, [this, text] { emit message(text); }, Qt::QueuedConnection);
    for (const QString &text : report.mended)
        QMetaObject::invokeMethod(
            this, [this, text] { emit mended(text); }, Qt::QueuedConnection);
    if (report.dumpsLost > 0) {
        const quint64 count = report.dumpsLost;
        QMetaObject::invokeMethod(
            this, [this, count] { emit dumpsLost(count); }, Qt::QueuedConnection);
    }
}
