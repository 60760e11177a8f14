#pragma once

#include <QSerialPort>
#include <QString>

class CommandLine;

// A serial port as the command line names it: the device and its line settings, and the idle
// gap that ends an entry of what arrives.
struct SerialSettings
{
    static constexpr qint32 defaultBaud = 9600;
    static constexpr int defaultGapMs = 20;
    static constexpr int maxGapMs = 60000;

    QString device; // as given; empty: no serial port
    qint32 baud = defaultBaud;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    int gapMs = defaultGapMs;

    bool isSet() const { return !device.isEmpty(); }
    // "9600 baud, 8N1, no flow control".
    QString summary() const;

    // The gap when none is given: 20 ms, or four characters' time where that is longer (below
    // 2000 baud), so that a frame's bytes at a low rate stay one entry.
    int defaultGap() const;

    // --serial, the line settings and --gap.
    static void declare(CommandLine &line);
    // The settings given; false with the line's error set. Line settings without --serial are
    // refused.
    static bool read(CommandLine &line, SerialSettings &settings);
    // The options that name a network endpoint, refused beside --serial; false with the error set.
    static bool refuseBeside(CommandLine &line, const QStringList &networkOptions);
    // --pcap beside --serial: a capture holds network packets, and a serial port has none.
    static bool refuseCapture(CommandLine &line);
};
