// Keeps what the user left in the workbench between runs, in the settings file.
#include "workbenchstate.h"

#include "clientform.h"
#include "settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>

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
        spin->setValue(saved(name, QString::number(spin->value())).toInt());
    }
    for (const char *name : comboBoxes) {
        auto *box = child<QComboBox>(page, name);
        const QString text = saved(name, box->currentText());
        // After the queued search, which would take a typed address away.
        QMetaObject::invokeMethod(
            box, [box, text] { box->setEditText(text); }, Qt::QueuedConnection);
    }
    const QString geometry = settingsValue(group, geometryKey, QString());
    if (!geometry.isEmpty())
        window.restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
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
