#pragma once

#include <QApplication>

// For the targets that need widgets: the offscreen platform unless told otherwise, and an
// application that lives as long as the process.
inline QApplication *startApplication(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(*argc, *argv);
}
