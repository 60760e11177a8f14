#pragma once

#include <QWidget>

// The workbench page. For now it carries only what the shell relies on: its title, init() and
// the notepad signal.
class ClientForm : public QWidget
{
    Q_OBJECT

public:
    explicit ClientForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    bool init();

signals:
    void updateNoteText(const QString &text);
};
