// The main window, which keeps the workbench's state from one start to the next.
#include "mainwindow.h"

#include "clientform.h"
#include "workbenchstate.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
}

void MainWindow::keepWorkbench(ClientForm *page)
{
    WorkbenchState::restore(*page, *this);
    m_page = page;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_page)
        WorkbenchState::save(*m_page, *this);
    QMainWindow::closeEvent(event);
}
