#pragma once

#include <QObject>
#include <QString>

class QLabel;

// Keeps a label that shows a converter's text at the width its layout gives it, whatever the
// text: one line, elided to that width, and the whole line in the tooltip while it is elided.
// The label's size hint no longer follows its text, so nothing that arrives resizes the window.
class LabelElider : public QObject
{
public:
    explicit LabelElider(QLabel *label); // the label owns it; its text is the first one shown

    void setText(const QString &text); // as it came: shown as N2CProtocol::oneLineText makes it

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elide();

    QLabel *const m_label;
    QString m_line; // the whole line
    QString m_tip; // of the whole line
};

// A tooltip that shows a line whole: as rich text, so that markup in it is shown and not
// followed, and broken into lines of some eighty characters' width, so that no text makes it
// wider than a screen.
QString wholeLineTip(const QString &line);
