#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One entry of the log as the list, the detail view, Copy and the daily file get it: a message's
// text, or a dump kept as its bytes and the start of its header ("12:34:56.789 <title> <2> ").
// A dump's texts are rendered only when asked for: a 1 MiB read rendered whole takes 4 million
// characters for its hexadecimal header and payload. Copies share the bytes.
class LogEntry
{
public:
    static LogEntry message(const QString &text);
    static LogEntry dump(const QString &lead, const char *buf, quint32 len);
    // The entries the log makes at the time now: "HH:mm:ss.zzz MSG <text>", and a dump under its
    // title whose header starts "HH:mm:ss.zzz <title> <len> ".
    static LogEntry messageAt(const QDateTime &now, const QString &text);
    static LogEntry dumpAt(const QDateTime &now, const QString &title, const char *buf,
                           quint32 len);

    bool isDump() const { return m_isDump; }
    // A message's text, or a dump's header: the lead, then the dump text of the bytes.
    QString text() const;
    // A dump's bytes decoded as UTF-8; empty for a message.
    QString payload() const;
    // What the daily file gets, as UTF-8: a message and an empty line, or a dump's header and
    // payload.
    QByteArray fileText() const;
    // The same, appended to the texts of the entries before it.
    void appendFileText(QByteArray &text) const;

    // Roughly the memory the entry holds: its lead, its bytes and their bookkeeping.
    qint64 memoryCost() const;

    // The first length characters of text() or payload(), rendered from the bytes they need.
    QString textHead(int length) const;
    QString payloadHead(int length) const;

    // Whether the text or the payload holds the received-direction arrow "-->" anywhere but at
    // its very start, where the hide-received flag looks for it.
    bool textMarksReceived() const;
    bool payloadMarksReceived() const;

private:
    LogEntry(const QString &lead, const QByteArray &bytes, bool isDump);
    QString hexDump() const;

    QString m_lead; // a message's whole text, or the header up to its dump text
    QByteArray m_bytes; // a dump's
    bool m_isDump = false;
};
