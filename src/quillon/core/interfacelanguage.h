#pragma once

class QTranslator;

// The interface language: the catalogue "<lang>.lan" named by config/lang ("orvane" when unset),
// searched in ".", "../share/orvane", "../share/apps/orvane" and the settings folder. When that
// finds none and config/lang is unset, the desktop's language: English ("en.lan") from the same
// folders, or the source texts on a Chinese desktop.
namespace InterfaceLanguage {

// Loads the first catalogue found into translator and installs it into the application; stores
// the name config/lang named (or its default) when that one was used, and nothing for the
// desktop's. Without a catalogue nothing is installed or stored.
bool load(QTranslator &translator);

} // namespace InterfaceLanguage
