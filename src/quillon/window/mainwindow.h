#pragma once

#include <QMainWindow>
#include <QPointer>

class ClientForm;

// The workbench's only top-level window. Once it holds the workbench page it brings back what
// the user left there at the last start, and keeps it again when it closes.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Restores the page's fields and this window's geometry, and saves them at close from now on.
    void keepWorkbench(ClientForm *page);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<ClientForm> m_page; // a child of this window's; null until kept
};
