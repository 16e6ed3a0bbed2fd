// Titles as `quintrel-boleto` reads its JSON input: one title, an array of
// titles, or a collection {"Titulos": [...]} with its file fields, each title
// read into a fresh one. Errors naming the property at fault are answers; a
// crash or undefined behaviour is a finding.
#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "common/Errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    TboCobranca cobranca;
    try {
        LerTitulosJson(
            QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)),
            cobranca);
    } catch (const Error&) {
    }
    return 0;
}
