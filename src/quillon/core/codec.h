#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QString>

// Send-buffer syntax: text goes out as its UTF-8 bytes, "[..]" groups hold hex pairs, "[[" is a
// literal "[". On a malformed group the bytes stay empty and error reads "ERROR[<byte offset>]".
bool parseSendBuffer(const QString &text, QByteArray &bytes, QString &error);

// Device frame: 0F, address, 16-bit big-endian length (payload + 5), payload, XOR check byte.
// The length field keeps only the low 16 bits: senders check fitsInCount first.
QByteArray buildFrame(const QByteArray &payload, int address);

constexpr char frameStart = 0x0F; // the first byte of every device frame
constexpr int frameOverhead = 5; // bytes a frame adds to its payload
constexpr int frameHeaderSize = 4; // bytes before the payload: start, address, length
// The check byte of a frame whose bytes before it are these: the XOR of them all.
char frameCheck(const char *data, int size);
constexpr qint64 maxCountedSize = 0xFFFF; // bytes a frame's length field or a length prefix counts

// Whether size bytes can be counted by a frame's length field or a TCP length prefix; the
// message that says why not, for the log.
inline bool fitsInCount(qint64 size)
{
    return size <= maxCountedSize;
}
QString tooLongToSend(qint64 size);

// The frame address of a JSON call: the last dotted part of its "to" text ("192.168.1.23" gives
// 23), or fallback when the call names none.
int frameAddress(const QByteArray &call, int fallback);

// "[48 69 ]" for the bytes 48 69; "[]" for none.
QString dumpText(const char *data, quint32 len);
// The same text as its bytes, which are ASCII, appended to text.
void appendDumpText(QByteArray &text, const char *data, quint32 len);

// The title a dump is logged under: "[TCP]192.168.1.20:10081 <---" for bytes sent, "--->" for
// bytes received.
QString dumpTitle(const QHostAddress &peer, quint16 port, bool outgoing, bool tcp);
// The same for a serial port, named as given: "[Serial]/dev/ttyUSB0 <---". A name that would act
// on a terminal is escaped.
QString serialDumpTitle(const QString &device, bool outgoing);

// The payload of bytes that are exactly one device frame, its length field and check byte
// holding; false for anything else.
bool readFrame(const QByteArray &bytes, QByteArray &payload);

struct Endpoint
{
    QHostAddress address;
    quint16 port = 0;
};

// A decimal port from 0 to 65535 as typed, blanks around it ignored.
bool parsePort(const QString &text, quint16 &port);
// An address and a decimal port as typed, blanks around them ignored; numeric addresses only,
// host names are not resolved. The port is stored even when the address is refused.
bool parseEndpoint(const QString &addressText, const QString &portText, Endpoint &out);

// What follows the last colon, so an IPv4-mapped peer shows as plain IPv4.
QString peerAddressText(const QHostAddress &address);

// The first IPv4 entry of this machine other than 127.0.0.1; an empty entry when there is none.
QNetworkAddressEntry firstLocalIPv4();

constexpr qint64 receiveLimit = 1024 * 1024; // bytes read at most per notification

// A buffer for size bytes (size 0 becomes 1), or null when size is negative or above limit.
char *allocReceiveBuffer(qint64 &size, qint64 limit);
void freeReceiveBuffer(char *&buffer);
