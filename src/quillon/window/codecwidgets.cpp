// The codec's helpers that read widgets: the core itself never sees one.
#include "codecwidgets.h"

#include <QComboBox>

bool parseEndpoint(QComboBox *addressBox, QComboBox *portBox, Endpoint &out)
{
    return parseEndpoint(addressBox->currentText(), portBox->currentText(), out);
}
