#include "quillon.h"

int main(int argc, char *argv[])
{
    Quillon app(argc, argv);
    // Neither page can fail today; should one, end at once rather than loop with no window.
    if (!app.build())
        return 1;
    app.mainWindow().show();
    return app.exec();
}
