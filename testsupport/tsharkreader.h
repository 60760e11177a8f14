#pragma once

#include <QString>
#include <QStringList>

// Reads capture files with tshark (Debian's package), as the support of a device maker would:
// with its own empty home, so nobody's preferences or plugins change what it shows, and with
// every checksum checked. An optional Lua dissector is loaded beside the built-in ones.
class TsharkReader
{
public:
    explicit TsharkReader(const QString &home, const QString &luaScript = QString());

    // tshark's output for the file and these options; "tshark failed: ..." with its error
    // output when it fails or warns of a Lua error.
    QString run(const QString &file, const QStringList &options) const;
    // One line per packet that passes the display filter (all when empty): the fields'
    // values, each field's own values joined by commas, the fields by "|".
    QStringList fields(const QString &file, const QStringList &names,
                       const QString &filter = QString()) const;

private:
    QString m_home;
    QString m_luaScript;
};
