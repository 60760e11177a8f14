// What a file is streamed through.
#include "streamtarget.h"

StreamTarget::StreamTarget(QObject *parent)
    : QObject(parent)
{
}
