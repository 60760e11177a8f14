// makedailylog FOLDER MIB [DAY]: writes the day's log file (yyyyMMdd.log) of about MIB mebibytes
// into FOLDER with the window's own writer (LogEntry, DailyLogFile), as a busy day of traffic
// leaves it: UDP and TCP dumps received and sent, of 1 to 1400 bytes, text and binary, with a
// message now and then, a millisecond apart from midnight on. Prints the file's name and its
// entries.
#include "dailylogfile.h"
#include "logentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr int runEntries = 1000; // appended together, as a busy window's batch is
const QStringList titles = {
    QStringLiteral("[UDP]192.168.1.20:10061 --->"), QStringLiteral("[UDP]192.168.1.20:10061 <---"),
    QStringLiteral("[TCP]192.168.1.21:10081 --->"), QStringLiteral("[TCP]192.168.1.21:10081 <---")};
const QByteArray jsonCall = R"({"call":"player.info","arg":{"volume":120}})";

QByteArray payload(QRandomGenerator &random, int size)
{
    if (random.bounded(2) == 0)
        return jsonCall.repeated(size / jsonCall.size() + 1).left(size);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: makedailylog FOLDER MIB [yyyyMMdd]\n", stderr);
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const qint64 wanted = arguments.at(2).toLongLong() * mebibyte;
    const QDate day = arguments.size() > 3
        ? QDate::fromString(arguments.at(3), QStringLiteral("yyyyMMdd"))
        : QDate(2024, 3, 5);
    DailyLogFile file([folder] { return folder; });
    QRandomGenerator random(20240305);
    QDateTime now(day, QTime(0, 0));
    qint64 written = 0;
    qint64 entries = 0;
    while (written < wanted) {
        QByteArray run;
        std::vector<int> ends;
        for (int i = 0; i < runEntries; ++i, ++entries) {
            now = now.addMSecs(1);
            const LogEntry entry = entries % 100 == 0
                ? LogEntry::messageAt(
                    now, QStringLiteral("TCP connection to 192.168.1.21:10081 opened!"))
                : [&] {
                      const QByteArray bytes = payload(random, 1 + random.bounded(1400));
                      return LogEntry::dumpAt(now, titles.at(random.bounded(titles.size())),
                                              bytes.constData(), bytes.size());
                  }();
            entry.appendFileText(run);
            ends.push_back(run.size());
        }
        for (const bool whole : file.appendEntries(run, ends, day)) {
            if (!whole) {
                std::fprintf(stderr, "makedailylog: %s\n", qPrintable(file.error()));
                return 1;
            }
        }
        written += run.size();
    }
    std::printf("%s %lld entries\n", qPrintable(file.fileName()), entries);
    return 0;
}
