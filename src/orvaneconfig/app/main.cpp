// OrvaneConfig's entry point: the one window and the event loop.
#include "n2cform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Sharp and whole on any screen: the layout scales by the screen's factor, 1.5 included.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    N2CForm form;
    form.show();
    return app.exec();
}
