// Hands Qt the flood meter when the program is told to load quillonmeter.

#include "meterplugin.h"

#include "floodmeter.h"

QObject *MeterPlugin::create(const QString &name, const QString &portFile)
{
    if (name != QLatin1String("quillonmeter"))
        return nullptr;
    return new FloodMeter(portFile);
}
