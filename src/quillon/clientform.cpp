/*
 * Sets the page's translated window title; init() only reports success.
 */
#include "clientform.h"

ClientForm::ClientForm(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setWindowTitle(tr("NetworkControl"));
}

bool ClientForm::init()
{
    return true;
}
