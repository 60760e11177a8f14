#pragma once

#include <QDialog>

// The help dialog the main window opens with F1.
class HelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit HelpForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};
