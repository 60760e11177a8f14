#pragma once

#include <QByteArray>
#include <QRect>
#include <QVector>

// A window's geometry as QWidget::saveGeometry() keeps it, brought within the screens at hand
// before any window takes it: a file carried from a larger screen, or edited by hand, must not
// open a window off every screen or larger than one.
namespace SavedGeometry {

struct Screen
{
    QRect whole;
    QRect available; // less the desktop's panels
};

// The saved bytes with the window's rectangles cut to the available area of one screen and
// moved onto it: the screen the window overlaps most, else the one it was saved on, else the
// first (the primary). Empty when the bytes are no saved geometry, or name a window without a
// size, or there is no screen: then nothing is to be restored.
QByteArray fitted(const QByteArray &saved, const QVector<Screen> &screens);

} // namespace SavedGeometry
