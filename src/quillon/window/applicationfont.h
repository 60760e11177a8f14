#pragma once

// The application font: the family and size in the settings when an installed family has that
// name, otherwise the first installed entry of the language's font list, which is then stored.
namespace ApplicationFont {

void load();

} // namespace ApplicationFont
