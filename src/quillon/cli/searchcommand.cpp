// The search command: the device probe broadcast, and the devices that answer it.
#include "searchcommand.h"

#include "clientskt.h"
#include "codec.h"
#include "commandline.h"
#include "lineoutput.h"
#include "visibletext.h"

#include <QJsonObject>

namespace {
constexpr int searchPort = 10061; // the page's first port, where its search goes
// A day is 86,400,000 ms, which fits an int, so the cast in start() loses nothing.
constexpr qint64 maxMs = 24 * 3600 * 1000;
} // namespace

SearchCommand::SearchCommand(quint16 port, qint64 waitMs, LineOutput &output)
    : Command(output)
    , m_port(port)
    , m_waitMs(waitMs)
{
    m_timer.setSingleShot(true);
}

void SearchCommand::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("wait"),
                    QStringLiteral("Time the answers may take (default 1000)."),
                    QStringLiteral("MS")});
    line.addOption({QStringLiteral("port"),
                    QStringLiteral("The devices' port the probe goes to (default 10061)."),
                    QStringLiteral("PORT")});
}

// Null when a number is refused. The port's bounds, 1 to 65535, are what make the narrowing to
// quint16 lossless.
std::unique_ptr<Command> SearchCommand::make(CommandLine &line, LineOutput &output)
{
    qint64 port = 0;
    qint64 waitMs = 0;
    if (!line.number(QStringLiteral("port"), 1, 65535, searchPort, port)
        || !line.number(QStringLiteral("wait"), 1, maxMs, 1000, waitMs))
        return nullptr;
    return std::make_unique<SearchCommand>(static_cast<quint16>(port), waitMs, output);
}

void SearchCommand::start()
{
    // Both signals are connected and the wait is running before the probe goes out, so an early
    // answer is heard and the time the broadcast takes counts as part of the wait.
    connect(m_finder.channel(), &ClientSktUdp::newRecvData, this, &SearchCommand::answered);
    connect(&m_timer, &QTimer::timeout, this, &SearchCommand::timeUp);
    m_timer.start(static_cast<int>(m_waitMs));
    // In the send-buffer syntax and never framed, as the page's search sends it.
    m_finder.broadcast(m_port, DeviceFinder::probe(), 0);
}

void SearchCommand::answered(const QString &ip, quint16 port, const char *data, qint32 len)
{
    // Devices are told apart by address alone: a second answer from one address is dropped even
    // when its port differs. A datagram that is no device answer leaves the address unmarked, so a
    // proper answer from it still counts later.
    if (!DeviceFinder::isDeviceAnswer(data, len) || m_found.contains(ip))
        return;
    m_found.insert(ip);
    const QByteArray bytes(data, len);
    const QString text = QString::fromUtf8(data, len); // whole, past a zero byte
    // Bytes that are not valid UTF-8 are replaced in the text, so the hex beside it is the exact
    // record.
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("address"), ip},
                       {QStringLiteral("port"), port},
                       {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())},
                       {QStringLiteral("text"), text}});
    else
        output().line(QStringLiteral("%1  %2  %3")
                          .arg(ip, dumpText(data, static_cast<quint32>(len)), oneLineText(text)));
}

// The wait runs its full length however many devices answer; each was printed as it came, so only
// the status is left.
void SearchCommand::timeUp()
{
    if (m_found.isEmpty())
        fail(QStringLiteral("no device answered within %1 ms").arg(m_waitMs));
    else
        succeed();
}
