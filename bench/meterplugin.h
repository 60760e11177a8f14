#pragma once

#include <QGenericPlugin>

// Loaded by Qt into the unchanged quillon (QT_QPA_GENERIC_PLUGINS=quillonmeter:FILE); the text
// after the plugin's name is the file that receives the meter's command port.
class MeterPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "meterplugin.json")

public:
    QObject *create(const QString &name, const QString &portFile) override;
};
