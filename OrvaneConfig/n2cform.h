#pragma once

#include <QWidget>

// The configurator's one window.
class N2CForm : public QWidget
{
    Q_OBJECT

public:
    explicit N2CForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};
