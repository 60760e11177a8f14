#pragma once

#include <QWidget>

class QPlainTextEdit;

// The notes page: a plain editor that the workbench can fill with a copy of its log. Its text
// lives in memory only.
class NotepadForm : public QWidget
{
    Q_OBJECT

public:
    explicit NotepadForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    bool init();
    void updateText(const QString &text);

private slots:
    void jumptab();

private:
    void addJumpKey(const QKeySequence &key, const QString &name);

    QPlainTextEdit *m_editor = nullptr;
};
