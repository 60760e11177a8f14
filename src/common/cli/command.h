#pragma once

#include <QObject>

class LineOutput;

// One command of a command-line program, run on the event loop from start() to finished():
// exactly one status, the error line on standard error when it is not success. Standard output
// that refuses a write fails it, then or at its end.
class Command : public QObject
{
    Q_OBJECT

public:
    explicit Command(LineOutput &output, QObject *parent = nullptr);
    ~Command() override;

    virtual void start() = 0;

signals:
    void finished(int status);

protected:
    LineOutput &output() const { return m_output; }
    bool isFinished() const { return m_finished; }

    void succeed();
    // The error line, then the status; only the first ending counts.
    void fail(const QString &why);
    void refuse(const QString &why); // bad usage or input, found before anything was sent
    void finish(int status);

private:
    LineOutput &m_output;
    bool m_finished = false;
};
