// A return file read as `quintrel-boleto retorno` reads it: from disk,
// through the collection, to the bank's reader found in the registry. The
// first line is cut or padded with blanks to QUINTREL_FUZZ_LARGURA so that
// each target stays in its layout (400 or 240); the other lines go in as
// they come. Errors the readers raise are answers; anything else, a crash or
// undefined behaviour, is a finding.
#include "boleto/TboCobranca.h"
#include "common/Errors.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray comCabecalhoNaLargura(const std::uint8_t* dados, std::size_t tamanho) {
    QByteArray conteudo(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    qsizetype fim = 0;
    while (fim < conteudo.size() && conteudo[fim] != '\r' && conteudo[fim] != '\n')
        ++fim;
    QByteArray cabecalho = conteudo.left(fim).leftJustified(QUINTREL_FUZZ_LARGURA, ' ', true);
    return cabecalho + conteudo.mid(fim);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QTemporaryDir pasta;
    static const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile arquivo(caminho);
    const QByteArray conteudo = comCabecalhoNaLargura(dados, tamanho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size())
        std::abort();
    arquivo.close();

    TboCobranca cobranca;
    cobranca.setNomeArquivo(caminho);
    try {
        cobranca.LerRetorno();
    } catch (const Error&) {
    }
    return 0;
}
