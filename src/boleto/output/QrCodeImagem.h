#pragma once

#include <QByteArray>
#include <QImage>

// The QR code of exactly these bytes (no byte-order mark is added), one
// pixel per module with a four-module quiet zone, black on white, as a
// monochrome picture. Throws Error when the data do not fit a QR code.
QImage ImagemQrCode(const QByteArray& dados);
