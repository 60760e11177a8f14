#pragma once

#include <QString>

// Whether a character (a code point) acts instead of showing: controls, invisible format
// characters, line and paragraph separators and surrogates.
bool actsUnseen(uint code);

// A text from the wire as one line shows it: control and invisible format characters, line and
// paragraph separators and unpaired surrogates are written as escapes (\n, \r, \t, \u202E,
// \U000E0001) instead of acting, and a backslash as \\, so that no two texts look alike.
QString oneLineText(const QString &text);
// The text oneLineText made a line of (its escapes undone); false for a backslash that starts
// no escape.
bool readOneLineText(const QString &line, QString &text);
