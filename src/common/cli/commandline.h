#pragma once

#include "lineoutput.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// One command of a command-line program: its options and positional arguments, what was given,
// and the first thing wrong with it, as one line. --help and --json come with every command.
class CommandLine
{
public:
    enum class Result { Run, Help, Error };

    // synopsis: what follows the program's name in the usage line ("send ADDRESS:PORT TEXT").
    CommandLine(const QString &synopsis, const QString &description);
    Q_DISABLE_COPY_MOVE(CommandLine)

    void addOption(const QCommandLineOption &option);
    // --csv beside --json, for commands that print rows.
    void offerCsv();

    // arguments begin with the command's name. Between minPositional and maxPositional
    // arguments may follow it (maxPositional -1: no limit).
    Result parse(const QStringList &arguments, int minPositional, int maxPositional);
    QString helpText() const;

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }
    QStringList values(const QString &name) const { return m_parser.values(name); }
    QStringList positional() const { return m_positional; }
    LineOutput::Format format() const;

    // The option's whole number from min to max, fallback when it is not given; false, with
    // the error set, for anything else.
    bool number(const QString &name, qint64 min, qint64 max, qint64 fallback, qint64 &out);
    // At most one of the options given; false, with the error set, otherwise.
    bool atMostOneOf(const QStringList &names);

    // The first error kept; later ones are consequences.
    void setError(const QString &why);
    const QString &error() const { return m_error; }

private:
    const QString m_synopsis;
    QCommandLineParser m_parser;
    QStringList m_positional;
    bool m_offersCsv = false;
    QString m_error;
};
