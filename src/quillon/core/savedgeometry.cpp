// Fits a saved window geometry to the screens before a window is given it.
#include "savedgeometry.h"

#include <QDataStream>
#include <QMargins>

#include <algorithm>

namespace SavedGeometry {

namespace {

    constexpr quint32 magic = 0x1D9D0CB; // what QWidget::saveGeometry() begins with
    constexpr quint16 newestVersion = 3; // Qt 5.15's: the client geometry comes last
    constexpr int thickestFrameEdge = 64; // pixels, title bar included; thicker is damage

    // A rectangle with its edges as saved, in 64 bits: a damaged file's sizes overflow an int.
    struct Box
    {
        qint64 left = 0;
        qint64 top = 0;
        qint64 right = -1;
        qint64 bottom = -1;

        explicit Box(const QRect &rect)
            : left(rect.left())
            , top(rect.top())
            , right(rect.right())
            , bottom(rect.bottom())
        {
        }
        qint64 width() const { return right - left + 1; }
        qint64 height() const { return bottom - top + 1; }
        bool hasSize() const { return width() > 0 && height() > 0; }
    };

    struct Fields
    {
        quint16 majorVersion = 0;
        quint16 minorVersion = 0;
        QRect frame;
        QRect normal; // the size the window returns to from maximised or full screen
        qint32 screen = 0;
        quint8 maximized = 0;
        quint8 fullScreen = 0;
        qint32 screenWidth = 0; // from version 2
        QRect geometry; // from version 3: the client area
    };

    bool read(const QByteArray &bytes, Fields &fields)
    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_0);
        quint32 begins = 0;
        in >> begins >> fields.majorVersion >> fields.minorVersion;
        if (begins != magic || fields.majorVersion < 1 || fields.majorVersion > newestVersion)
            return false;
        in >> fields.frame >> fields.normal >> fields.screen >> fields.maximized
            >> fields.fullScreen;
        if (fields.majorVersion > 1)
            in >> fields.screenWidth;
        if (fields.majorVersion > 2)
            in >> fields.geometry;
        return in.status() == QDataStream::Ok;
    }

    QByteArray write(const Fields &fields)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << magic << fields.majorVersion << fields.minorVersion << fields.frame << fields.normal
            << fields.screen << fields.maximized << fields.fullScreen;
        if (fields.majorVersion > 1)
            out << fields.screenWidth;
        if (fields.majorVersion > 2)
            out << fields.geometry;
        return bytes;
    }

    // The client area the window had: Qt 5.15 keeps it apart, older versions only the normal one.
    QRect client(const Fields &fields)
    {
        return fields.majorVersion > 2 ? fields.geometry : fields.normal;
    }

    qint64 overlap(const Box &box, const QRect &area)
    {
        const qint64 width = std::min<qint64>(box.right, area.right())
            - std::max<qint64>(box.left, area.left()) + 1;
        const qint64 height = std::min<qint64>(box.bottom, area.bottom())
            - std::max<qint64>(box.top, area.top()) + 1;
        return width > 0 && height > 0 ? width * height : 0;
    }

    int chosenScreen(const Fields &fields, const QVector<Screen> &screens)
    {
        const Box frame(fields.frame);
        int most = -1;
        qint64 mostOverlap = 0;
        for (int i = 0; i < screens.size(); ++i) {
            const qint64 shared = overlap(frame, screens[i].available);
            if (shared > mostOverlap) {
                most = i;
                mostOverlap = shared;
            }
        }
        if (most >= 0)
            return most;
        return fields.screen >= 0 && fields.screen < screens.size() ? fields.screen : 0;
    }

    QMargins frameEdges(const Fields &fields)
    {
        const Box frame(fields.frame);
        const Box inside(client(fields));
        const auto edge
            = [](qint64 pixels) { return int(std::clamp<qint64>(pixels, 0, thickestFrameEdge)); };
        return {edge(inside.left - frame.left), edge(inside.top - frame.top),
                edge(frame.right - inside.right), edge(frame.bottom - inside.bottom)};
    }

    qint64 placed(qint64 first, qint64 length, int areaFirst, int areaLength)
    {
        return std::clamp<qint64>(first, areaFirst, qint64(areaFirst) + areaLength - length);
    }

    // As large as it was, but no larger than the area, and moved only as far as needed to lie
    // wholly inside it.
    QRect fit(const QRect &rect, const QRect &area)
    {
        const Box box(rect);
        const qint64 width = std::min<qint64>(box.width(), area.width());
        const qint64 height = std::min<qint64>(box.height(), area.height());
        return QRect(int(placed(box.left, width, area.left(), area.width())),
                     int(placed(box.top, height, area.top(), area.height())), int(width),
                     int(height));
    }

} // namespace

QByteArray fitted(const QByteArray &saved, const QVector<Screen> &screens)
{
    Fields fields;
    if (screens.isEmpty() || !read(saved, fields))
        return {};
    for (const QRect &rect : {fields.frame, fields.normal, client(fields)}) {
        if (!Box(rect).hasSize())
            return {};
    }
    const int chosen = chosenScreen(fields, screens);
    const QRect area = screens[chosen].available;
    // The client areas leave room for the frame around them, title bar included.
    QRect inside = area.marginsRemoved(frameEdges(fields));
    if (!inside.isValid())
        inside = area;
    fields.frame = fit(fields.frame, area);
    fields.normal = fit(fields.normal, inside);
    if (fields.majorVersion > 2)
        fields.geometry = fit(fields.geometry, inside);
    fields.screen = chosen;
    // The rectangles are this screen's now: Qt's check against a change of screen width has
    // nothing left to catch.
    fields.screenWidth = screens[chosen].whole.width();
    return write(fields);
}

} // namespace SavedGeometry
