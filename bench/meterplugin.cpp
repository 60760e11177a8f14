#include "meterplugin.h"

#include "floodmeter.h"

QObject *MeterPlugin::create(const QString &name, const QString &portFile)
{
    if (name != QLatin1String("quillonmeter"))
        return nullptr;
    return new FloodMeter(portFile);
}
