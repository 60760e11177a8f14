#pragma once

#include <QProxyStyle>

class QComboBox;

// Draws a combo box's current text elided to the box, as its list elides the items, where the
// style would cut it off. Set on the box by install(), which the box then owns.
class ElidingComboStyle : public QProxyStyle
{
public:
    static void install(QComboBox *box);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    explicit ElidingComboStyle(const QString &baseKey);
};
