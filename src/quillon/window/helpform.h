#pragma once

#include <QDialog>

class QTextEdit;

// The workbench's help: one read-only page on the send-buffer syntax, device JSON calls and the
// older byte commands. Made once by the main window and opened with F1; F1 closes it again.
class HelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit HelpForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

private:
    void retranslateUi();

    QTextEdit *m_info = nullptr;
};
