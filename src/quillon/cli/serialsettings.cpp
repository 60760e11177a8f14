// A serial port's settings as the command line gives them.
#include "serialsettings.h"

#include "commandline.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Declares, reads and checks the serial port options of a command line and turns them into a
// SerialSettings. Three tables pair option texts with QSerialPort values, and the parsing, the
// error messages and the summary share them. read() takes the rate and the line format first,
// since the default gap is computed from them. The reading and refusing methods return true when
// the caller may go on, and false once they have set an error on the line.
const QString serialOption = QStringLiteral("serial");
const QString gapOption = QStringLiteral("gap");

// One text the command line takes and the value it stands for. Texts must be lower case, as
// readChoice() lowers the input before it compares.
template <typename Value> struct Choice
{
    const char *text;
    Value value;
};

const std::array<Choice<QSerialPort::Parity>, 5> parities {{
    {"none", QSerialPort::NoParity},
    {"even", QSerialPort::EvenParity},
    {"odd", QSerialPort::OddParity},
    {"mark", QSerialPort::MarkParity},
    {"space", QSerialPort::SpaceParity},
}};

// A row added here needs the --stop-bits help in declare() changed too: it is spelled out by hand,
// while the help for parity and flow is built from their tables.
const std::array<Choice<QSerialPort::StopBits>, 3> stopBitChoices {{
    {"1", QSerialPort::OneStop},
    {"1.5", QSerialPort::OneAndHalfStop},
    {"2", QSerialPort::TwoStop},
}};

const std::array<Choice<QSerialPort::FlowControl>, 3> flows {{
    {"none", QSerialPort::NoFlowControl},
    {"hardware", QSerialPort::HardwareControl},
    {"software", QSerialPort::SoftwareControl},
}};

// The line settings, which mean nothing without a port.
QStringList lineOptions()
{
    // read() walks this list in order and names the first option that is set. A line setting left
    // out of it would be ignored without a word when --serial is missing.
    return {QStringLiteral("baud"),      QStringLiteral("data-bits"), QStringLiteral("parity"),
            QStringLiteral("stop-bits"), QStringLiteral("flow"),      gapOption};
}

template <typename Value, size_t size>
QString choiceList(const std::array<Choice<Value>, size> &choices)
{
    QStringList texts;
    for (const Choice<Value> &choice : choices)
        texts << QLatin1String(choice.text);
    return texts.join(QLatin1String(", "));
}

// An option that is not given leaves out as it was, so the default in SerialSettings stands. An
// unknown text leaves it alone too, but sets the error.
template <typename Value, size_t size>
bool readChoice(CommandLine &line, const QString &option,
                const std::array<Choice<Value>, size> &choices, Value &out)
{
    if (!line.isSet(option))
        return true;
    // " Even" is taken as "even"; the error below still quotes the value as typed.
    const QString text = line.value(option).trimmed().toLower();
    const auto found = std::find_if(choices.begin(), choices.end(), [&text](const auto &choice) {
        return text == QLatin1String(choice.text);
    });
    if (found != choices.end()) {
        out = found->value;
        return true;
    }
    // All three texts go in with one arg() call, so a "%1" inside the typed value is shown as it
    // is and not replaced in turn.
    line.setError(QStringLiteral("--%1 takes %2, not \"%3\"")
                      .arg(option, choiceList(choices), line.value(option)));
    return false;
}

// The reverse of readChoice(): an empty string when the table has no such value.
template <typename Value, size_t size>
QString textOf(const std::array<Choice<Value>, size> &choices, Value value)
{
    for (const Choice<Value> &choice : choices) {
        if (choice.value == value)
            return QLatin1String(choice.text);
    }
    return {};
}

} // namespace

QString SerialSettings::summary() const
{
    // Needs a parity that is in the table, since an empty text has no first character. Seven data
    // bits, even parity and two stop bits read "7E2".
    const QChar parityLetter = textOf(parities, parity).at(0).toUpper();
    const QString flowText = flow == QSerialPort::NoFlowControl
        ? QStringLiteral("no flow control")
        : textOf(flows, flow) + QLatin1String(" flow control");
    return QStringLiteral("%1 baud, %2%3%4, %5")
        .arg(baud)
        .arg(static_cast<int>(dataBits))
        .arg(parityLetter)
        .arg(textOf(stopBitChoices, stopBits), flowText);
}

int SerialSettings::defaultGap() const
{
    constexpr int gapCharacters = 4;
    constexpr qint64 msPerSecond = 1000;
    // A start bit, the data, the parity bit and the stop bits (1.5 counted as 2).
    const int bits = 1 + static_cast<int>(dataBits) + (parity == QSerialPort::NoParity ? 0 : 1)
        + (stopBits == QSerialPort::OneStop ? 1 : 2);
    // Kept in 64 bits, as is the sum below: adding a baud near the qint32 limit would overflow an
    // int.
    const qint64 characters = gapCharacters * bits * msPerSecond;
    // Rounded up to a whole millisecond, then held within the limits. 8N1 makes 10 bits, so 40000
    // / 1200 baud gives 34 ms, while 9600 baud gives 5, raised to 20. The baud must not be 0, as
    // it divides here.
    return static_cast<int>(qBound<qint64>(defaultGapMs, (characters + baud - 1) / baud, maxGapMs));
}

void SerialSettings::declare(CommandLine &line)
{
    line.addOption({serialOption,
                    QStringLiteral("Use this serial port (a USB adapter's /dev/ttyUSB0) instead "
                                   "of the network."),
                    QStringLiteral("DEVICE")});
    line.addOption({QStringLiteral("baud"),
                    QStringLiteral("The serial port's rate: 1200 to 921600 or any other the "
                                   "system takes (default %1).")
                        .arg(defaultBaud),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("data-bits"),
                    QStringLiteral("Data bits of the serial port, 5 to 8 (default 8)."),
                    QStringLiteral("N")});
    line.addOption(
        {QStringLiteral("parity"),
         QStringLiteral("Parity of the serial port: %1 (default none).").arg(choiceList(parities)),
         QStringLiteral("NAME")});
    line.addOption({QStringLiteral("stop-bits"),
                    QStringLiteral("Stop bits of the serial port: 1, 1.5 or 2 (default 1)."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("flow"),
                    QStringLiteral("Flow control of the serial port: %1 (default none).")
                        .arg(choiceList(flows)),
                    QStringLiteral("NAME")});
    line.addOption({gapOption,
                    QStringLiteral("Serial: bytes that arrive with no pause this long between "
                                   "them make one entry (default %1, or four characters' time "
                                   "where longer, below 2000 baud).")
                        .arg(defaultGapMs),
                    QStringLiteral("MS")});
}

bool SerialSettings::read(CommandLine &line, SerialSettings &settings)
{
    if (!line.isSet(serialOption)) {
        // With no port the settings stay untouched and the device empty, which isSet() reports as
        // no serial port.
        for (const QString &option : lineOptions()) {
            if (line.isSet(option)) {
                line.setError(QStringLiteral("--%1 is a serial port's setting: give --serial "
                                             "DEVICE")
                                  .arg(option));
                return false;
            }
        }
        return true;
    }
    settings.device = line.value(serialOption);
    if (settings.device.isEmpty()) {
        line.setError(QStringLiteral("--serial takes the name of a device"));
        return false;
    }
    qint64 baud = 0;
    qint64 dataBits = 0;
    // The chain stops at the first option that fails, so one error is reported; settings may then
    // be partly filled and are not to be used.
    if (!line.number(QStringLiteral("baud"), 1, std::numeric_limits<qint32>::max(), defaultBaud,
                     baud)
        || !line.number(QStringLiteral("data-bits"), 5, 8, 8, dataBits)
        || !readChoice(line, QStringLiteral("parity"), parities, settings.parity)
        || !readChoice(line, QStringLiteral("stop-bits"), stopBitChoices, settings.stopBits)
        || !readChoice(line, QStringLiteral("flow"), flows, settings.flow))
        return false;
    settings.baud = static_cast<qint32>(baud);
    // The enum's values are the bit counts themselves, 5 to 8, so the number converts directly.
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits);
    qint64 gapMs = 0;
    // The default of -1 lies outside the accepted range and so marks a gap that was not given.
    if (!line.number(gapOption, 1, maxGapMs, -1, gapMs))
        return false;
    settings.gapMs = gapMs > 0 ? static_cast<int>(gapMs) : settings.defaultGap();
    return true;
}

// Despite the name, true means that nothing was refused. The first option in the list that is set
// is the one the error names.
bool SerialSettings::refuseBeside(CommandLine &line, const QStringList &networkOptions)
{
    if (!line.isSet(serialOption))
        return true;
    for (const QString &option : networkOptions) {
        if (line.isSet(option)) {
            line.setError(
                QStringLiteral("--serial and --%1 do not go together: a serial port is no network")
                    .arg(option));
            return false;
        }
    }
    return true;
}

bool SerialSettings::refuseCapture(CommandLine &line)
{
    if (!line.isSet(serialOption) || !line.isSet(QStringLiteral("pcap")))
        return true;
    line.setError(QStringLiteral("--pcap records network packets, and a serial port sends none: "
                                 "keep its entries with --log-dir"));
    return false;
}
