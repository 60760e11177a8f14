#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QTranslator>

class QTabWidget;

// The workbench's settings live in orvane.ini, group "config"; every value is text.
QString settingsValue(const QString &section, const QString &key, const QString &fallback);
void setSettingsValue(const QString &section, const QString &key, const QString &value);
QString settingsDir();

class Quillon : public QApplication
{
    Q_OBJECT

public:
    Quillon(int &argc, char **argv);

    bool build();
    void loadLanguage();
    void loadFont();

    QMainWindow &mainWindow() { return m_mainWindow; }

private slots:
    void ontop();
    void showNote();

private:
    QMainWindow m_mainWindow;
    QTranslator m_translator;
    QTabWidget *m_tabs = nullptr; // owned by the main window
};
