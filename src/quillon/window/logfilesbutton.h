#pragma once

#include <QString>
#include <QToolButton>

#include <functional>

class QAbstractButton;
class QAction;

// The end of the counters' row: whether the daily log file and the capture are being written,
// where they are (the tool tip), and a menu that switches either and opens their folder.
// "Write log file" clicks the form's hidden "Write log" box, as Ctrl+W does, so both stay in step.
class LogFilesButton : public QToolButton
{
    Q_OBJECT

public:
    struct Paths
    {
        std::function<QString()> folder;
        std::function<QString()> logFile; // today's
        std::function<QString()> captureFile; // today's
    };

    LogFilesButton(QAbstractButton *writeLogBox, Paths paths, QWidget *parent = nullptr);

    // Checkable; the form records while it is checked.
    QAction *recordAction() const { return m_record; }
    bool isRecording() const;

    QSize sizeHint() const override;
    // It gives way to the counters beside it: growing numbers never widen the window.
    QSize minimumSizeHint() const override;
    // What it shows at its width: its words, or its two marks alone where the words do not fit.
    QString shownText() const;

protected:
    // The paths are those of the day the tip is shown.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();
    QString marks() const; // the daily file's and the capture's, in that order
    void showPaths();
    void openFolder();

    QAbstractButton *m_writeLogBox; // the form's
    Paths m_paths;
    QAction *m_writeLog;
    QAction *m_record;
    QAction *m_openFolder;
};
