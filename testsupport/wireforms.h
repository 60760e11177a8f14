#pragma once

#include <QByteArray>

// The devices' wire forms written out a second time, apart from the programs' own code, so that
// the command-line tests hold the programs' bytes against an independent reading of the form.

// payload in a device frame: 0F, the channel, the frame's length in two bytes, the payload and
// a check byte, the XOR of all the bytes before it.
QByteArray framed(const QByteArray &payload, int channel);
// bytes behind the two-byte length prefix of TCP.
QByteArray prefixed(const QByteArray &bytes);
