#pragma once

#include "mainwindow.h"
#include "settings.h" // the shell's settings helpers, for whoever starts it

#include <QApplication>
#include <QTranslator>

class QTabWidget;

// The workbench application: it chooses language and font, builds the main window with its two
// pages and its global keys, and outlives them all.
class Quillon : public QApplication
{
    Q_OBJECT

public:
    Quillon(int &argc, char **argv);

    bool build();
    void loadLanguage();
    void loadFont();

    MainWindow &mainWindow() { return m_mainWindow; }

private slots:
    void ontop();
    void showNote();

private:
    MainWindow m_mainWindow;
    QTranslator m_translator;
    QTabWidget *m_tabs = nullptr; // owned by the main window
};
