// Any datagrams that reach the configurator's socket, handled in turn by a new window as its socket
// handler would handle them (NUL bytes split the input: no JSON text holds one). Afterwards the
// list holds each UUID once and exactly the stored records, the fields show the selected
// converter as plain text, and each acknowledgement has opened one box (up to the window's limit),
// which is closed again.
#include "fuzzapplication.h"
#include "fuzzcheck.h"
#include "n2cform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QSet>

#include <cstdint>

namespace {

// Counts the message boxes that open and closes each once its own event loop runs.
class BoxCloser : public QObject
{
public:
    int opened = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
            ++opened;
            QMetaObject::invokeMethod(watched, "reject", Qt::QueuedConnection);
        }
        return false;
    }
};

BoxCloser *boxes = nullptr;
const QHostAddress converter(QStringLiteral("198.51.100.2"));

bool isAcknowledgement(const QByteArray &datagram)
{
    static const QSet<QString> calls
        = {QStringLiteral("n2c.set"), QStringLiteral("n2c.uploadLog"), QStringLiteral("n2c.update"),
           QStringLiteral("n2c.factory")};
    const QJsonObject answer = QJsonDocument::fromJson(datagram).object();
    return calls.contains(answer.value(QLatin1String("ack")).toString());
}

template <typename T> T *widget(const N2CForm &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

void checkList(const N2CForm &form)
{
    const QStringList listed = items(widget<QComboBox>(form, "uuidBox"));
    require(QSet<QString>(listed.cbegin(), listed.cend()).size() == listed.size(),
            "the list holds each UUID once");
    QStringList sorted = listed;
    sorted.sort(); // devices orders its keys by UTF-16 code units, as this does
    require(form.deviceUuids() == sorted, "devices holds exactly the listed UUIDs");
    for (const char *group : {"configGroup", "systemGroup"})
        require(widget<QGroupBox>(form, group)->isEnabled() == !listed.isEmpty(),
                "the groups are enabled exactly while a converter is listed");
}

void checkFields(const N2CForm &form)
{
    for (const char *name : {"ip", "macLabel", "ipLabel", "versionLabel"})
        require(widget<QLabel>(form, name)->textFormat() == Qt::PlainText,
                "the labels show plain text");
    const auto *uuidBox = widget<QComboBox>(form, "uuidBox");
    require(widget<QLabel>(form, "macLabel")->text() == uuidBox->currentText(),
            "the UUID field shows the selected UUID");
    const QString address = uuidBox->currentIndex() < 0 ? QString() : converter.toString();
    require(widget<QLabel>(form, "ipLabel")->text() == address,
            "the IP field shows where the selected converter's answer came from");
}

// Opens the boxes the window has queued, closes them, and returns how many there were.
int openBoxes(N2CForm &form)
{
    boxes->opened = 0;
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    require(!QApplication::activeModalWidget(), "no box is left open");
    return boxes->opened;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    N2CForm form;
    // The form's first search is queued: dropped here, since it would broadcast.
    QCoreApplication::removePostedEvents(&form);

    int acknowledgements = 0;
    for (const QByteArray &datagram : input.split('\0')) {
        form.handleDatagram(datagram, converter);
        acknowledgements += isAcknowledgement(datagram);
    }
    checkList(form);
    checkFields(form);

    require(openBoxes(form) == qMin(acknowledgements, N2CForm::ackBoxLimit),
            "each acknowledgement opens one box up to the limit, nothing else opens one");
    form.handleDatagram(R"({"ack":"n2c.update"})", converter);
    require(openBoxes(form) == 1, "once the boxes are closed, an acknowledgement opens one again");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QApplication *app = startApplication(argc, argv);
    boxes = new BoxCloser;
    app->installEventFilter(boxes);
    // Fonts and Qt's caches load with the first window and box. Loaded before the first input,
    // they are not taken for what an input leaks.
    const char warmUp[] = R"({"ack":"n2c.info","arg":{"uuid":"x"}})"
                          "\0"
                          R"({"ack":"n2c.set"})";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(warmUp), sizeof warmUp - 1);
    return 0;
}
