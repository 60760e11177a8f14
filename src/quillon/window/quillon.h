#pragma once

#include "settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QTranslator>

class ClientForm;
class QTabWidget;

class Quillon : public QApplication
{
    Q_OBJECT

public:
    Quillon(int &argc, char **argv);

    bool build();
    void loadLanguage();
    void loadFont();

    QMainWindow &mainWindow() { return m_mainWindow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void ontop();
    void showNote();

private:
    QMainWindow m_mainWindow;
    QTranslator m_translator;
    QTabWidget *m_tabs = nullptr; // owned by the main window
    ClientForm *m_page = nullptr; // owned by the main window; set once the page is built
};
