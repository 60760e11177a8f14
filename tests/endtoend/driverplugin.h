#pragma once

#include <QGenericPlugin>

// Loaded by Qt into the program under test; the text after the plugin's name is the test's
// local server.
class DriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")

public:
    QObject *create(const QString &name, const QString &server) override;
};
