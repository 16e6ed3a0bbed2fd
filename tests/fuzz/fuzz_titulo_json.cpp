// Titles as `quintrel-boleto` reads its input: one JSON document, a title or
// an array of titles, each read into a fresh title. Errors naming the
// property at fault are answers; a crash or undefined behaviour is a finding.
#include "boleto/TboTitulo.h"
#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    try {
        const QJsonDocument documento = LerDocumentoJson(
            QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
        const QJsonArray lista =
            documento.isArray() ? documento.array() : QJsonArray{documento.object()};
        for (const QJsonValue& valor : lista) {
            TboTitulo titulo;
            LerTituloJson(valor, titulo);
        }
    } catch (const Error&) {
    }
    return 0;
}
