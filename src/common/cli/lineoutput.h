#pragma once

#include <QJsonObject>
#include <QStringList>

#include <functional>

// Standard output of a command-line program in one of its three forms, and its one line on
// standard error. Lines are buffered and written out when the event loop gets its turn, so that
// a flood of lines costs no write each. A write that standard output refuses is kept as a
// failure, told once.
class LineOutput
{
public:
    enum class Format {
        People, // plain lines
        JsonLines, // one JSON object per line
        Csv, // a header line, then one row per line
    };

    explicit LineOutput(Format format);
    ~LineOutput();
    Q_DISABLE_COPY_MOVE(LineOutput)

    Format format() const { return m_format; }

    void line(const QString &text);
    // Every character that would act on a terminal escaped.
    void json(const QJsonObject &object);
    // Each field on one line as oneLineText writes it, an apostrophe before a field that a
    // spreadsheet would run as a formula (or that starts with an apostrophe), quoted where it
    // holds a comma or a quote.
    void csvRow(const QStringList &fields);
    // "<program>: <why>" on standard error, at once, why as oneLineText writes it.
    static void error(const QString &why);

    // Writes what waits; false once standard output has refused a write. The first flush that
    // finds the failure tells the handler, once.
    bool flush();
    void onFailure(std::function<void(const QString &why)> handler) { m_onFailure = handler; }
    QString failure() const { return m_failure; } // empty while every write went

private:
    void write(const QByteArray &bytes);
    void noteFailure(int error);

    const Format m_format;
    bool m_flushQueued = false;
    QString m_failure;
    std::function<void(const QString &why)> m_onFailure;
};
