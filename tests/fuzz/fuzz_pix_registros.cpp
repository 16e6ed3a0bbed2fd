// The PSP's answers as the client reads them: the first byte picks the
// record ('0' to '5' in the seeds), the rest is the body. What a record
// writes must read back: writing rounds amounts to cents, so one round may
// change a record, and from then on its text must stay the same. A body
// refused with EPixException is an answer; a crash, undefined behaviour, or
// a record that cannot read its own text or keeps changing is a finding.
#include "common/Errors.h"
#include "pix/PixSchemas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The text of a record read from its own text. Throws when it cannot be read.
template <typename Registro> QByteArray relido(const QByteArray& texto) {
    Registro registro;
    registro.setAsJSONUtf8(texto);
    return registro.AsJSONUtf8();
}

template <typename Registro> void conferirVolta(const Registro& lido) {
    const QByteArray primeira = relido<Registro>(lido.AsJSONUtf8());
    if (relido<Registro>(primeira) != primeira)
        std::abort();
}

template <typename Registro> void lerEVoltar(const QByteArray& corpo) {
    Registro lido;
    try {
        lido.setAsJSONUtf8(corpo);
    } catch (const EPixException&) {
        return;
    }
    conferirVolta(lido);
}

void lerProblema(const QByteArray& corpo) {
    TPixProblema problema;
    problema.LerRespostaDeErro(400, QStringLiteral("Bad Request"), corpo);
    conferirVolta(problema);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return 0;
    const QByteArray corpo(reinterpret_cast<const char*>(dados) + 1,
                           static_cast<qsizetype>(tamanho - 1));
    switch (dados[0] % 6) {
    case 0:
        lerEVoltar<TPixTokenResposta>(corpo);
        break;
    case 1:
        lerEVoltar<TPixLocationCompleta>(corpo);
        break;
    case 2:
        lerEVoltar<TPixCobGerada>(corpo);
        break;
    case 3:
        lerEVoltar<TPixCobCompleta>(corpo);
        break;
    case 4:
        lerEVoltar<TPixCobVGerada>(corpo);
        break;
    default:
        lerProblema(corpo);
        break;
    }
    return 0;
}
