// A PSP answer body through the unpacking the client applies to every
// answer: gzip, zlib or the first zip entry by the leading bytes, anything
// else unchanged. A broken stream is an answer (nullopt); a crash, undefined
// behaviour or memory out of proportion to the input is a finding.
#include "pix/PixUnpack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray corpo(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    const std::optional<QByteArray> aberto = unpackBody(corpo);
    // A body too short for any mark passes unchanged.
    if (corpo.size() < 4 && aberto != corpo)
        std::abort();
    return 0;
}
