/*
 * Runs the converter window until it closes; the QApplication must precede any widget.
 */
#include "n2cform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    N2CForm form;
    form.show();
    return app.exec();
}
