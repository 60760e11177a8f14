#pragma once

class QTranslator;

// The interface language: the catalogue "<lang>.lan" named by config/lang ("orvane" when unset),
// searched in ".", "../share/orvane", "../share/apps/orvane" and the settings folder; the source
// texts when none is found. The desktop's language plays no part.
namespace InterfaceLanguage {

// Loads the first catalogue found into translator and installs it into the application, and
// stores the name used in config/lang. Without a catalogue nothing is installed or stored.
bool load(QTranslator &translator);

} // namespace InterfaceLanguage
