// OrvaneConfig's entry point: the interface language, the one window and the event loop.
#include "configuratorlanguage.h"
#include "n2cform.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Sharp and whole on any screen: the layout scales by the screen's factor, 1.5 included.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QTranslator translator; // before the window, whose texts are looked up as it is built
    ConfiguratorLanguage::load(translator);
    N2CForm form;
    form.show();
    return app.exec();
}
