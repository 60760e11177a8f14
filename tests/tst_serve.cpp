// quillon-cli serve, the real program, with clients made here on the isolated network: several
// at once, answered by rule, and kept within bounds when they misbehave.
#include "cliprocess.h"
#include "codec.h"
#include "isolatednetwork.h"
#include "tsharkreader.h"
#include "wireforms.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Starts the built command-line program anew for each case, talks to it through real sockets, and
// judges it by its JSON log, its exit status, its capture file and its resident memory. The Serve
// class owns the child process and gathers its output; readFor drains that output while it waits
// on a socket, so neither side stalls the other. A case waits for listening() before it connects.
// Where the whole log or the capture matters, interrupt() comes first, so that nothing is still
// being written when they are read.
const QString program = QStringLiteral(QUILLON_CLI);
const char *const isolatedOnly = "talks over the network: run it inside tools/isolated";
// The cases share these fixed ports, so one serve must be gone before the next starts. Serve's
// destructor sees to that even when a failed check leaves a case early.
constexpr quint16 tcpPort = 20301;
constexpr quint16 udpPort = 20302;
const QHostAddress loopback(QHostAddress::LocalHost);

// A serve run by a test: started, waited for until it listens, its output gathered.
class Serve
{
public:
    explicit Serve(const QStringList &arguments)
    {
        startCli(m_process, program, QStringList {"serve", "--json"} + arguments);
    }
    ~Serve()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Counts a phrase in all of stderr since the start, one for each port asked for: a serve with
    // both --tcp and --udp needs 2. The wait is cut into short slices so that the count is looked
    // at again; after ten seconds it gives false and the callers show err().
    bool listening(int ports)
    {
        QElapsedTimer waited;
        waited.start();
        while (m_err.count("listening on") < ports && waited.elapsed() < 10000) {
            m_process.waitForReadyRead(100);
            gather();
        }
        return m_err.count("listening on") >= ports;
    }
    // Ends it as Ctrl+C does; its status.
    int interrupt()
    {
        // On Unix this sends SIGTERM, which lets the program end in its own way, unlike the
        // destructor's kill(). A timeout and a crash both give -1, so a caller comparing with 0
        // catches either.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            return -1;
        // Takes what was printed while ending, so entries() and said() still give the full log
        // after the process is gone.
        gather();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Its output read, so that it never waits on a full pipe.
    void gather()
    {
        // A wait of 0 ms only moves what the pipes already hold into QProcess's buffers. The limit
        // of 100 turns keeps a serve that prints without pause from holding the test here.
        for (int i = 0; i < 100 && m_process.waitForReadyRead(0); ++i) { }
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        // Just past the last newline, or 0 when there is none, since lastIndexOf then gives -1.
        // With "{}\n{\"a" it is 3: "{}" is parsed now and "{\"a" stays in m_out until its rest
        // arrives.
        const int end = m_out.lastIndexOf('\n') + 1;
        for (const QByteArray &line : m_out.left(end).split('\n'))
            if (!line.isEmpty())
                m_entries << QJsonDocument::fromJson(line).object();
        m_out.remove(0, end);
    }
    // The JSON lines printed so far.
    QList<QJsonObject> entries()
    {
        gather();
        return m_entries;
    }
    // Whether a message holding text was printed, waited for up to msecs.
    bool said(const QString &text, int msecs = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        int seen = 0;
        do {
            const QList<QJsonObject> all = entries();
            for (; seen < all.size(); ++seen)
                if (all.at(seen).value("message").toString().contains(text))
                    return true;
            // The test's own sockets need the event loop to finish connecting, writing and
            // closing; without this, a message that depends on their progress might never be
            // printed.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        } while (waited.elapsed() < msecs);
        return false;
    }
    qint64 pid() const { return m_process.processId(); }
    QByteArray err() const { return m_err; }

private:
    QProcess m_process;
    QByteArray m_out; // the start of a line not yet whole
    // Never cut, because listening() counts over the whole of it.
    QByteArray m_err;
    // Only ever appended to, which lets said() go on from an index between its looks.
    QList<QJsonObject> m_entries;
};

// The resident size of a process, in kB, from /proc.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// What comes back on socket within msecs: at least want bytes, or whatever came. The serve's
// output is read meanwhile.
QByteArray readFor(Serve &serve, QTcpSocket &socket, int want, int msecs)
{
    QByteArray got;
    QElapsedTimer waited;
    waited.start();
    // May return more than want, as readAll takes all that has arrived; callers compare the whole,
    // so surplus bytes fail the check.
    while (got.size() < want && waited.elapsed() < msecs) {
        socket.waitForReadyRead(20);
        got += socket.readAll();
        serve.gather();
    }
    return got;
}

} // namespace

// Qt Test calls init() before every test function and every data row, so each of them is skipped
// outside the isolated network.
class TestServe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clientsAndDatagramsAtOnceAreLoggedAndRecorded();
    void rulesAnswer_data();
    void rulesAnswer();
    void wrongRuleIsRefused_data();
    void wrongRuleIsRefused();
    void misbehavingClientsCostBoundedMemory();

private:
    QTemporaryDir m_folder;
};

void TestServe::init()
{
    if (!hasOnlyIsolatedAddresses())
        QSKIP(isolatedOnly);
}

// Three clients connected together and a UDP sender: each entry names its peer, each client
// gets its own answer, and the capture holds three TCP streams, each opened by its client.
void TestServe::clientsAndDatagramsAtOnceAreLoggedAndRecorded()
{
    const QString pcap = m_folder.filePath("serve.pcap");
    Serve serve({"--tcp", QString::number(tcpPort), "--udp", QString::number(udpPort), "--reply",
                 "regex ^hello (\\w+)$ => hi {1}", "--pcap", pcap});
    // One for the TCP port and one for the UDP port.
    QVERIFY2(serve.listening(2), serve.err().constData());

    QTcpSocket clients[3];
    for (QTcpSocket &client : clients) {
        client.connectToHost(loopback, tcpPort);
        QVERIFY2(client.waitForConnected(5000), qPrintable(client.errorString()));
    }
    QUdpSocket sender;
    QVERIFY(sender.bind(loopback, 0));
    for (int i = 0; i < 3; ++i)
        clients[i].write(prefixed("hello c" + QByteArray::number(i)));
    sender.writeDatagram("hello u", loopback, udpPort);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(readFor(serve, clients[i], 6, 5000), prefixed("hi c" + QByteArray::number(i)));
    QVERIFY(sender.waitForReadyRead(5000));
    QByteArray datagram(sender.pendingDatagramSize(), '\0');
    sender.readDatagram(datagram.data(), datagram.size());
    QCOMPARE(datagram, QByteArray("hi u"));
    // Noted before disconnecting, since localPort() gives 0 once a socket is closed, and the log
    // and the capture are both searched by these numbers.
    quint16 ports[3];
    for (int i = 0; i < 3; ++i)
        ports[i] = clients[i].localPort();
    for (QTcpSocket &client : clients)
        client.disconnectFromHost();
    // All closings must be logged before serve is interrupted: a serve ending earlier could close
    // a connection itself, and the check below that the client's FIN came first would fail.
    for (const quint16 port : ports) {
        const QString closed
            = QStringLiteral("TCP connection from 127.0.0.1:%1 closed by the peer").arg(port);
        QVERIFY2(serve.said(closed), qPrintable(closed));
    }
    QCOMPARE(serve.interrupt(), 0);

    QStringList titles;
    for (const QJsonObject &entry : serve.entries())
        if (entry.contains("title"))
            titles << entry.value("title").toString() + ' '
                    + QByteArray::fromHex(entry.value("hex").toString().toLatin1())
                          .mid(entry.value("title").toString().startsWith("[TCP]") ? 2 : 0);
    QStringList expected;
    for (int i = 0; i < 3; ++i) {
        const QString peer = QStringLiteral("127.0.0.1:%1").arg(ports[i]);
        const QString name = QStringLiteral("c%1").arg(i);
        expected << "[TCP]" + peer + " ---> hello " + name << "[TCP]" + peer + " <--- hi " + name;
    }
    const QString udpPeer = QStringLiteral("127.0.0.1:%1").arg(sender.localPort());
    expected << "[UDP]" + udpPeer + " ---> hello u"
             << "[UDP]" + udpPeer + " <--- hi u";
    // The clients' entries may interleave in any order, so only the set of them is compared; the
    // order within each connection is checked in the capture.
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
    // Serve has ended, so there is nothing to wait for: one look at the gathered entries is
    // enough.
    for (const quint16 port : ports)
        QVERIFY(
            serve.said(QStringLiteral("TCP connection from 127.0.0.1:%1 accepted").arg(port), 0));

    // Each stream as tshark follows it: opened by the client, its request, its answer.
    const TsharkReader tshark(m_folder.path());
    QStringList streams;
    for (int i = 0; i < 3; ++i) {
        const QString filter = QStringLiteral("tcp.port == %1").arg(ports[i]);
        const QStringList segments = tshark.fields(pcap, {"tcp.srcport", "tcp.flags.str"}, filter);
        QVERIFY(!segments.isEmpty());
        // The first segment carries SYN alone, without ACK, and comes from the client's port: the
        // capture holds the handshake from its start and in the right direction.
        QCOMPARE(segments.first(), QStringLiteral("%1|··········S·").arg(ports[i]));
        streams << tshark.fields(pcap, {"tcp.stream"}, filter).first();
        const QByteArray name = "c" + QByteArray::number(i);
        const QStringList payloads {QString::fromLatin1(prefixed("hello " + name).toHex()),
                                    QString::fromLatin1(prefixed("hi " + name).toHex())};
        // The length filter leaves out the handshake and bare acknowledgements, so exactly two
        // segments must remain, the request and then the answer.
        QCOMPARE(tshark.fields(pcap, {"tcp.payload"}, filter + " && tcp.len > 0"), payloads);
        // The client closed first.
        QCOMPARE(tshark.fields(pcap, {"tcp.srcport"}, filter + " && tcp.flags.fin == 1").first(),
                 QString::number(ports[i]));
    }
    streams.removeDuplicates();
    QCOMPARE(streams.size(), 3);
    // tshark sets this field on segments it finds odd, such as retransmissions or gaps; none means
    // that the recorded sequence and acknowledgement numbers fit together.
    QCOMPARE(tshark.fields(pcap, {"frame.number"}, "tcp.analysis.flags"), QStringList());
    QCOMPARE(tshark.fields(pcap, {"udp.srcport", "udp.dstport", "udp.payload"}, "udp"),
             (QStringList {QStringLiteral("%1|%2|%3")
                               .arg(sender.localPort())
                               .arg(udpPort)
                               .arg(QString::fromLatin1(QByteArray("hello u").toHex())),
                           QStringLiteral("%1|%2|%3")
                               .arg(udpPort)
                               .arg(sender.localPort())
                               .arg(QString::fromLatin1(QByteArray("hi u").toHex()))}));
}

void TestServe::rulesAnswer_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("reply"); // empty: none comes
    QTest::addColumn<qint64>("delayMs");

    QTest::newRow("exact") << QStringList {"exact [01 02] => [03]"} << QByteArray("\x01\x02")
                           << QByteArray("\x03") << 0LL;
    QTest::newRow("prefix") << QStringList {"prefix GET => ok"} << QByteArray("GET x")
                            << QByteArray("ok") << 0LL;
    QTest::newRow("contains") << QStringList {"contains mid => found"} << QByteArray("a mid b")
                              << QByteArray("found") << 0LL;
    // [5B] in the rule is the byte "[", but the captured "[41]{n}" must go in as it came. Were it
    // expanded again, [41] would turn into "A" and {n} into a number.
    QTest::newRow("regex keeps peer text as bytes")
        << QStringList {"regex ^say (.*)$ => [5B]{1}"} << QByteArray("say [41]{n}")
        << QByteArray("[[41]{n}") << 0LL;
    QTest::newRow("no match, no answer")
        << QStringList {"exact a => b"} << QByteArray("c") << QByteArray() << 0LL;
    // "ab" fits both rules, so the answer shows that their order decides and not the closer match.
    QTest::newRow("first match wins") << QStringList {"prefix a => first", "exact ab => second"}
                                      << QByteArray("ab") << QByteArray("first") << 0LL;
    QTest::newRow("after") << QStringList {"exact slow => late after 300"} << QByteArray("slow")
                           << QByteArray("late") << 300LL;
    QTest::newRow("number runs") << QStringList {"exact n => #{n}"} << QByteArray("n")
                                 << QByteArray("#1") << 0LL;
    QTest::newRow("call in a frame") << QStringList {"call getVolume => {call}@{channel}"}
                                     << buildFrame(R"({"call":"getVolume","to":"1.2.3.7"})", 7)
                                     << QByteArray("getVolume@7") << 0LL;
}

void TestServe::rulesAnswer()
{
    QFETCH(QStringList, rules);
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, reply);
    QFETCH(qint64, delayMs);

    QStringList arguments {"--tcp", QString::number(tcpPort)};
    for (const QString &rule : rules)
        arguments << "--reply" << rule;
    Serve serve(arguments);
    QVERIFY2(serve.listening(1), serve.err().constData());
    QTcpSocket client;
    client.connectToHost(loopback, tcpPort);
    QVERIFY(client.waitForConnected(5000));
    client.write(prefixed(unit));
    // A reply is awaited with its two prefix bytes, so "late" needs 6. Where none is due, one byte
    // would end the wait and fail the comparison, and silence is believed after 500 ms.
    const QByteArray got = readFor(serve, client, reply.isEmpty() ? 1 : reply.size() + 2,
                                   reply.isEmpty() ? 500 : 5000);
    QCOMPARE(got, reply.isEmpty() ? QByteArray() : prefixed(reply));
    QCOMPARE(serve.interrupt(), 0);
    if (delayMs == 0)
        return;
    // The delay as the log's time stamps show it.
    QList<QDateTime> times;
    for (const QJsonObject &entry : serve.entries())
        if (entry.contains("title"))
            times << QDateTime::fromString(entry.value("time").toString(), Qt::ISODateWithMs);
    // The request and its reply are the only entries with a title, in that order, so their time
    // stamps span the delay.
    QCOMPARE(times.size(), 2);
    QVERIFY(times.at(0).msecsTo(times.at(1)) >= delayMs);
}

void TestServe::wrongRuleIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Replies are counted from 1, and the first one here is good, so the error must name the
    // second.
    QTest::newRow("reply") << QStringList {"--reply", "exact a => b", "--reply", "exact => b"}
                           << "--reply 2 (\"exact => b\"): the match needs";
    QTest::newRow("rules file") << QStringList {"--rules", "RULES"} << ", line 4: unknown match";
    QTest::newRow("no port") << QStringList {"--reply", "exact a => b"} << "--tcp PORT";
}

void TestServe::wrongRuleIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const QString rules = m_folder.filePath("rules");
    QFile file(rules);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# the device\n\nexact a => b\nnear a => b\n");
    file.close();
    arguments.replaceInStrings("RULES", rules);
    // The "no port" row alone has --reply and just two arguments, so it alone gets no port; the
    // others need one so that their rule is what gets refused.
    if (!arguments.contains("--reply") || arguments.size() > 2)
        arguments << "--udp" << QString::number(udpPort);
    const CliRun run = runCli(program, QStringList {"serve"} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errorLine().contains(error), qPrintable(run.errorLine()));
}

// A client that never reads while its requests are answered without end, and one that sends
// without end: each is bounded, the first closed at its cap, and another client is still served.
void TestServe::misbehavingClientsCostBoundedMemory()
{
    const QByteArray big(4000, 'y');
    // A sanitizer build keeps what is freed in a quarantine of 256 MB: a small one here, so that
    // what stays resident is what the serve holds.
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    // Set in the test's own environment for the child to inherit at its start, then put back so
    // that later runs are not affected. Options are joined by ":", hence the separator when some
    // were already given.
    qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "quarantine_size_mb=1");
    Serve serve({"--tcp", QString::number(tcpPort), "--reply",
                 "exact ask => " + QString::fromLatin1(big), "--reply", "exact ping => pong"});
    if (sanitizer.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", sanitizer);
    QVERIFY2(serve.listening(1), serve.err().constData());
    // Measured once serve listens, so that start-up costs count as idle and not as growth.
    const qint64 idleKb = residentKb(serve.pid());

    QTcpSocket deaf;
    // The kernel's receive buffer then fills, TCP stops the sender, and further replies have to
    // wait inside serve, which is the load wanted here.
    deaf.setReadBufferSize(1); // Qt takes nothing more off the wire
    deaf.connectToHost(loopback, tcpPort);
    QTcpSocket flooder;
    flooder.connectToHost(loopback, tcpPort);
    QVERIFY(deaf.waitForConnected(5000));
    QVERIFY(flooder.waitForConnected(5000));

    // Small requests with large answers: 1000 of 5 bytes each make 5000 bytes sent, and 1000
    // replies of 4002 bytes, about 4 MB, to be held for a client that takes none.
    const QByteArray asks = prefixed("ask").repeated(1000);
    // "z" is 0x7A, so two of them read as a length give 0x7A7A, which is 31354.
    const QByteArray noise(64 * 1024, 'z'); // prefixes that count 31354 bytes, over and over
    qint64 peakKb = 0;
    bool deafClosed = false;
    for (int round = 0; round < 400 && !deafClosed; ++round) {
        // The limit of 1 MB keeps the test's own write queue from growing when serve stops taking
        // bytes; the state is checked because serve is expected to close this client midway.
        if (deaf.state() == QAbstractSocket::ConnectedState && deaf.bytesToWrite() < 1024 * 1024)
            deaf.write(asks);
        if (flooder.bytesToWrite() < 1024 * 1024)
            flooder.write(noise);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (deaf.state() == QAbstractSocket::ConnectedState)
            deaf.waitForBytesWritten(10);
        flooder.waitForBytesWritten(10);
        // Sampled in every round, since memory given back when the client is closed would not show
        // in a single look at the end.
        peakKb = qMax(peakKb, residentKb(serve.pid()));
        deafClosed = serve.said("does not read its replies", 0);
    }
    QVERIFY2(deafClosed, "the client that never reads was not closed");

    // Connects only after the closing, while the flooder is still connected, so its answer shows
    // that serve goes on accepting and replying under that load.
    QTcpSocket polite;
    polite.connectToHost(loopback, tcpPort);
    QVERIFY(polite.waitForConnected(5000));
    polite.write(prefixed("ping"));
    QCOMPARE(readFor(serve, polite, 6, 5000), prefixed("pong"));
    // The flooder is still served too: its bytes are still taken.
    QCOMPARE(flooder.state(), QAbstractSocket::ConnectedState);
    peakKb = qMax(peakKb, residentKb(serve.pid()));
    qInfo() << "serve's resident size:" << idleKb << "kB idle, at most" << peakKb << "kB";
    // Growth is limited, not total size: with 20000 kB idle, a peak of 52767 kB still passes and
    // 52768 does not.
    QVERIFY2(idleKb > 0 && peakKb - idleKb < 32 * 1024,
             qPrintable(QStringLiteral("%1 kB, %2 kB idle").arg(peakKb).arg(idleKb)));
    QCOMPARE(serve.interrupt(), 0);
}

// Runs on a QCoreApplication: the sockets and processEvents() have their event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestServe)
#include "tst_serve.moc"
