#include "n2cform.h"

#include <QCoreApplication>

N2CForm::N2CForm(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("n2cform"));
    resize(540, 560);
    setWindowTitle(QCoreApplication::translate("n2cform", "Z2ODaradu"));
}
