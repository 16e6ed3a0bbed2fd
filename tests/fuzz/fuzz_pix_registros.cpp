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
#include <iterator>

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

// The answers the client reads, picked by the first byte of the input.
constexpr void (*kLeitores[])(const QByteArray&) = {
    lerEVoltar<TPixTokenResposta>, lerEVoltar<TPixLocationCompleta>, lerEVoltar<TPixCobGerada>,
    lerEVoltar<TPixCobCompleta>,   lerEVoltar<TPixCobVGerada>,       lerProblema,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return 0;
    kLeitores[dados[0] % std::size(kLeitores)](QByteArray(reinterpret_cast<const char*>(dados) + 1,
                                                          static_cast<qsizetype>(tamanho - 1)));
    return 0;
}
