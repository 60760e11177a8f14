#pragma once

#include "codec.h"

class QComboBox;

// The codec's parseEndpoint, read from the form's address and port boxes.
bool parseEndpoint(QComboBox *addressBox, QComboBox *portBox, Endpoint &out);
