// Any address and port text (split at the first line feed), typed into the two editable boxes:
// the port is always stored, and an accepted address survives a round trip through its text.
#include "codec.h"
#include "fuzzapplication.h"
#include "fuzzcheck.h"

#include <QComboBox>

#include <cstdint>

namespace {
// Made once and kept for the whole run: a widget per input would make fuzzing crawl.
QComboBox *addressBox = nullptr;
QComboBox *portBox = nullptr;

QComboBox *editableBox()
{
    auto *box = new QComboBox;
    box->setEditable(true);
    return box;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startApplication(argc, argv); // the boxes live as long as the process too
    addressBox = editableBox();
    portBox = editableBox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf(QLatin1Char('\n'));
    addressBox->setEditText(input.left(split));
    portBox->setEditText(split < 0 ? QString() : input.mid(split + 1));

    Endpoint endpoint;
    const bool accepted = parseEndpoint(addressBox, portBox, endpoint);

    bool portIsNumber = false;
    const quint16 port = portBox->currentText().trimmed().toUShort(&portIsNumber, 10);
    require(endpoint.port == (portIsNumber ? port : 0), "the port is stored, 0 when invalid");
    require(!accepted || portIsNumber, "no endpoint without a valid port");
    if (accepted)
        require(QHostAddress(endpoint.address.toString()) == endpoint.address,
                "an accepted address reads back from its text");
    return 0;
}
