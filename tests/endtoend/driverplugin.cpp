// Hands Qt the widget driver when the program is told to load quillondriver.

#include "driverplugin.h"

#include "widgetdriver.h"

QObject *DriverPlugin::create(const QString &name, const QString &server)
{
    if (name != QLatin1String("quillondriver"))
        return nullptr;
    return new WidgetDriver(server);
}
