// converter: a simulated protocol converter for the configurator's tests.
//
//   converter [--uuid TEXT] [--rom TEXT] [--app NUMBER] [--baud NUMBER] [--plugin NAME]
//             [--field KEY=JSON]... [--omit KEY]... [--acks COUNT] [--ignore-set]
//
// Listens on UDP 0.0.0.0:12166 and prints "ready" once bound. Every datagram it receives is
// printed as one line, "recv <sender address> <sender port> <destination address> <hex bytes>",
// so that a test can read exactly what arrived. It answers {"call":"n2c.info"} with
// {"ack":"n2c.info","arg":{...}}, the record made of the options (--field sets a key to a JSON
// value, so that a hostile text of any characters stays ASCII on the command line; --omit drops
// a key), and acknowledges n2c.set, n2c.uploadLog, n2c.update and n2c.factory COUNT times each
// (default 1) with {"ack":"<call>"}. An n2c.set changes the record's "baud" and "pluginName" to
// those its "arg" holds, as a real converter keeps what it was set to (--ignore-set: as one that
// acknowledges and keeps nothing). Answers go back to the
// address and port the request came from. It answers broadcasts: it refuses to start on a host with
// addresses outside the isolated network (run it on the peer host, tools/isolated --peer).

#include "isolatednetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint16 converterPort = 12166;

const QStringList acknowledgedCalls = {QStringLiteral("n2c.set"), QStringLiteral("n2c.uploadLog"),
                                       QStringLiteral("n2c.update"), QStringLiteral("n2c.factory")};

void printLine(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct Options
{
    QJsonObject record;
    int acks = 1;
    bool keepsSettings = true;
};

// KEY=JSON, the value any JSON value; false when it is not.
bool setField(const QString &option, QJsonObject &record)
{
    const int equals = option.indexOf(QLatin1Char('='));
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson('[' + option.mid(equals + 1).toUtf8() + ']', &error);
    if (equals < 1 || error.error != QJsonParseError::NoError || document.array().size() != 1)
        return false;
    record.insert(option.left(equals), document.array().first());
    return true;
}

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("uuid"), QStringLiteral("The converter's UUID."), QStringLiteral("text"),
         QStringLiteral("00-11-22-33-44-55")},
        {QStringLiteral("rom"), QStringLiteral("ROM version."), QStringLiteral("text"),
         QStringLiteral("V2.0")},
        {QStringLiteral("app"), QStringLiteral("Application version."), QStringLiteral("number"),
         QStringLiteral("1.5")},
        {QStringLiteral("baud"), QStringLiteral("RS-485 baud rate."), QStringLiteral("number"),
         QStringLiteral("9600")},
        {QStringLiteral("plugin"), QStringLiteral("Plug-in name."), QStringLiteral("name"),
         QStringLiteral("OvTcp485")},
        {QStringLiteral("field"), QStringLiteral("Set a key of the record to a JSON value."),
         QStringLiteral("key=json")},
        {QStringLiteral("omit"), QStringLiteral("Leave a key out of the record."),
         QStringLiteral("key")},
        {QStringLiteral("ignore-set"),
         QStringLiteral("Acknowledge n2c.set but keep the record as it was.")},
        {QStringLiteral("acks"), QStringLiteral("Acknowledgements per command."),
         QStringLiteral("count"), QStringLiteral("1")},
    });
    parser.addHelpOption();
    parser.process(app);

    Options options;
    options.record = {
        {QStringLiteral("uuid"), parser.value(QStringLiteral("uuid"))},
        {QStringLiteral("romVersion"), parser.value(QStringLiteral("rom"))},
        {QStringLiteral("appVersion"), parser.value(QStringLiteral("app")).toDouble()},
        {QStringLiteral("baud"), parser.value(QStringLiteral("baud")).toDouble()},
        {QStringLiteral("pluginName"), parser.value(QStringLiteral("plugin"))},
    };
    for (const QString &field : parser.values(QStringLiteral("field"))) {
        if (!setField(field, options.record)) {
            std::fprintf(stderr, "converter: --field takes KEY=JSON, not %s\n", qPrintable(field));
            std::exit(2);
        }
    }
    for (const QString &key : parser.values(QStringLiteral("omit")))
        options.record.remove(key);
    options.acks = parser.value(QStringLiteral("acks")).toInt();
    options.keepsSettings = !parser.isSet(QStringLiteral("ignore-set"));
    return options;
}

// What n2c.set sets: the keys of its "arg" that the record reports.
void keepSettings(const QJsonObject &request, QJsonObject &record)
{
    const QJsonObject arg = request.value(QStringLiteral("arg")).toObject();
    for (const QString &key : {QStringLiteral("baud"), QStringLiteral("pluginName")}) {
        if (arg.contains(key))
            record.insert(key, arg.value(key));
    }
}

QByteArray answerTo(const QString &call, const QJsonObject &record)
{
    QJsonObject answer {{QStringLiteral("ack"), call}};
    if (call == QLatin1String("n2c.info"))
        answer.insert(QStringLiteral("arg"), record);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options = parseOptions(app);
    refuseOutsideIsolatedNetwork("converter");

    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), converterPort,
                     QUdpSocket::DontShareAddress)) {
        std::fprintf(stderr, "converter: %s\n", qPrintable(socket.errorString()));
        return 1;
    }
    QObject::connect(&socket, &QUdpSocket::readyRead, [&socket, &options] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            printLine("recv " + datagram.senderAddress().toString().toLatin1() + ' '
                      + QByteArray::number(datagram.senderPort()) + ' '
                      + datagram.destinationAddress().toString().toLatin1() + ' '
                      + datagram.data().toHex());
            const QJsonObject request = QJsonDocument::fromJson(datagram.data()).object();
            const QString call = request.value(QStringLiteral("call")).toString();
            if (call == QLatin1String("n2c.set") && options.keepsSettings)
                keepSettings(request, options.record);
            const int answers = call == QLatin1String("n2c.info") ? 1
                : acknowledgedCalls.contains(call)                ? options.acks
                                                                  : 0;
            for (int i = 0; i < answers; ++i)
                socket.writeDatagram(answerTo(call, options.record), datagram.senderAddress(),
                                     quint16(datagram.senderPort()));
        }
    });
    printLine("ready");
    return app.exec();
}
