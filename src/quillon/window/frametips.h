#pragma once

#include "framedecoder.h"
#include "wiretraffic.h"

#include <QCoreApplication>
#include <QString>

// The device frames in what a channel sent or received, as the lines of its dump's tool tip:
// channel, length, whether the check byte is right, and the payload as text. A datagram is read
// on its own; over TCP each direction of the connection has a decoder of its own, so a frame
// split across reads shows with the read that ends it and several in one read show together.
class FrameTips
{
    Q_DECLARE_TR_FUNCTIONS(FrameTips)

public:
    static constexpr int maxLines = 32; // frames listed per dump; the rest are counted
    static constexpr int maxPayloadText = 512; // characters of a payload shown

    // Empty when the bytes complete no frame.
    QString tip(const WireTraffic &traffic);
    // A new connection: nothing kept from the last one.
    void reset();

    static QString lines(const QVector<DecodedFrame> &frames);

private:
    FrameDecoder m_sent;
    FrameDecoder m_received;
};
