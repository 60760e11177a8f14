// Keeps what the user left in the workbench between runs, in the settings file.
#include "workbenchstate.h"

#include "clientform.h"
#include "codec.h"
#include "savedgeometry.h"
#include "settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <iterator>

namespace WorkbenchState {

namespace {

    const QString group = QStringLiteral("workbench");
    const QString geometryKey = QStringLiteral("/geometry");

    const char *const lineEdits[]
        = {"edtBuf0", "edtBuf1", "edtBuf2", "edtBuf3", "autoSendBuf", "boardCastData"};
    const char *const checkBoxes[] = {"checkBoxAuto", "boardCastJson", "checkBoxRaw", "checkBox"};
    const char *const spinBoxes[] = {"spinBox"};
    // The address box last: the search queued at the page's start empties it.
    const char *const comboBoxes[] = {"boardcastPort", "cmbPort", "cmbAddr"};
    // A port box takes its text as a number cut to 16 bits: a saved 99999 would search port
    // 34463. Only a port comes back.
    const char *const portBoxes[] = {"boardcastPort", "cmbPort"};

    QString key(const char *name)
    {
        return QLatin1Char('/') + QLatin1String(name);
    }

    QString saved(const char *name, const QString &current)
    {
        return settingsValue(group, key(name), current);
    }

    template <typename T> T *child(const ClientForm &page, const char *name)
    {
        return page.findChild<T *>(QLatin1String(name));
    }

    bool isPortBox(const char *name)
    {
        return std::any_of(std::begin(portBoxes), std::end(portBoxes),
                           [name](const char *port) { return qstrcmp(port, name) == 0; });
    }

    bool fitsBox(const char *name, const QString &text)
    {
        quint16 port = 0;
        return !isPortBox(name) || parsePort(text, port);
    }

    // A number outside the spin box's range would be clamped to its nearest end (an interval of
    // -5 to 1 ms): the value the page has stays instead.
    void restoreSpinBox(QSpinBox *spin, const QString &value)
    {
        bool isNumber = false;
        const int number = value.toInt(&isNumber);
        if (isNumber && number >= spin->minimum() && number <= spin->maximum())
            spin->setValue(number);
    }

    QVector<SavedGeometry::Screen> screens()
    {
        QVector<SavedGeometry::Screen> areas;
        for (const QScreen *screen : QGuiApplication::screens())
            areas.append({screen->geometry(), screen->availableGeometry()});
        return areas;
    }

    // Fitted to the screens before the window takes it: a window of 100000 pixels a side would
    // cost seconds and gigabytes before it could be cut down.
    void restoreGeometry(QMainWindow &window, const QString &saved)
    {
        const QByteArray geometry
            = SavedGeometry::fitted(QByteArray::fromBase64(saved.toLatin1()), screens());
        if (!geometry.isEmpty())
            window.restoreGeometry(geometry);
    }

    void restoreCheckBox(QAbstractButton *box, const QString &value)
    {
        const bool checked = value == QLatin1String("1");
        if (checked == box->isChecked())
            return;
        // As a click would, which a disabled box does not take: the json box tells the page through
        // its clicked signal.
        box->setChecked(checked);
        emit box->clicked(checked);
    }

} // namespace

void restore(ClientForm &page, QMainWindow &window)
{
    for (const char *name : lineEdits) {
        auto *edit = child<QLineEdit>(page, name);
        edit->setText(saved(name, edit->text()));
    }
    for (const char *name : checkBoxes) {
        auto *box = child<QAbstractButton>(page, name);
        restoreCheckBox(box, saved(name, QString::number(box->isChecked())));
    }
    for (const char *name : spinBoxes) {
        auto *spin = child<QSpinBox>(page, name);
        restoreSpinBox(spin, saved(name, QString::number(spin->value())));
    }
    for (const char *name : comboBoxes) {
        auto *box = child<QComboBox>(page, name);
        const QString text = saved(name, box->currentText());
        if (!fitsBox(name, text))
            continue;
        // After the queued search, which would take a typed address away.
        QMetaObject::invokeMethod(
            box, [box, text] { box->setEditText(text); }, Qt::QueuedConnection);
    }
    const QString geometry = settingsValue(group, geometryKey, QString());
    if (!geometry.isEmpty())
        restoreGeometry(window, geometry);
}

void save(const ClientForm &page, const QMainWindow &window)
{
    for (const char *name : lineEdits)
        setSettingsValue(group, key(name), child<QLineEdit>(page, name)->text());
    for (const char *name : checkBoxes)
        setSettingsValue(group, key(name),
                         QString::number(child<QAbstractButton>(page, name)->isChecked()));
    for (const char *name : spinBoxes)
        setSettingsValue(group, key(name), QString::number(child<QSpinBox>(page, name)->value()));
    for (const char *name : comboBoxes)
        setSettingsValue(group, key(name), child<QComboBox>(page, name)->currentText());
    setSettingsValue(group, geometryKey, QString::fromLatin1(window.saveGeometry().toBase64()));
}

} // namespace WorkbenchState
