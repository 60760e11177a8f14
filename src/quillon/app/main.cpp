// The workbench's entry point: high-DPI scaling, the application object, its window.
#include "quillon.h"

int main(int argc, char *argv[])
{
    // Sharp and whole on any screen: the layout scales by the screen's factor, 1.5 included.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    Quillon app(argc, argv);
    // Neither page can fail today; should one, end at once rather than loop with no window.
    if (!app.build())
        return 1;
    app.mainWindow().show();
    return app.exec();
}
