#pragma once

#include "datagramreader.h"

#include <sys/socket.h>

#include <array>
#include <vector>

// Takes the datagrams waiting on a UDP socket's descriptor several at a time, with one system
// call, so that a flood costs the reader a call per run of datagrams, not three per datagram.
// Senders come out as QUdpSocket names them. The descriptor stays the caller's.
class DatagramBatch
{
public:
    static constexpr int runLength = 16; // datagrams one call takes at most

    explicit DatagramBatch(int descriptor);
    Q_DISABLE_COPY_MOVE(DatagramBatch)

    enum class Outcome {
        Taken, // runLength datagrams were appended: more may wait
        Drained, // fewer were appended, and nothing waits
        Failed, // the call failed; what was taken before it was appended
    };
    // Appends what waits, up to runLength datagrams, to taken, in arrival order.
    Outcome take(std::vector<DatagramReader::Datagram> &taken);

private:
    DatagramReader::Datagram datagramAt(int index, int length);

    const int m_descriptor;
    std::array<QByteArray, runLength> m_buffers; // each holds the largest datagram
    std::array<sockaddr_storage, runLength> m_senders {};
};
