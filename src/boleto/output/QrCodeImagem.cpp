/*
 * Encodes the bytes with libqrencode at error-correction level M, letting the library pick the
 * smallest version that fits, and draws the modules into a monochrome image. The custom deleter
 * frees the encoder's buffer on every return path, including the throw.
 */
#include "boleto/output/QrCodeImagem.h"

#include "common/Errors.h"

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kZonaSilenciosa = 4;

struct LiberarQr {
    void operator()(QRcode* qr) const { QRcode_free(qr); }
};

} // namespace

QImage ImagemQrCode(const QByteArray& dados)
{
    std::unique_ptr<QRcode, LiberarQr> qr(
        QRcode_encodeData(static_cast<int>(dados.size()),
                          reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_M));
    if (!qr)
        throw Error(QStringLiteral("Não foi possível gerar o QR code do Pix (%1 bytes)").arg(dados.size()));
    // A 21-module code gives 21 + 2·4 = 29 pixels per side.
    const int lado = qr->width + 2 * kZonaSilenciosa;
    QImage imagem(lado, lado, QImage::Format_Mono);
    imagem.setColor(0, qRgb(255, 255, 255));
    imagem.setColor(1, qRgb(0, 0, 0));
    // Colour index 0 is white, so this clears the whole image, quiet zone included.
    imagem.fill(0);
    for (int y = 0; y < qr->width; ++y) {
        for (int x = 0; x < qr->width; ++x) {
            // The lowest bit of each module byte is "dark".
            if (qr->data[y * qr->width + x] & 1)
                imagem.setPixel(x + kZonaSilenciosa, y + kZonaSilenciosa, 1);
        }
    }
    return imagem;
}
