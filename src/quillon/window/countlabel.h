#pragma once

class QLabel;
class QString;

// Shows a counter's text in its label without laying the page out again for every change.
void showCountText(QLabel *label, const QString &text);
