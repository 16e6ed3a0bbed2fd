// Titles as `quintrel-boleto` reads its JSON input: one title, a list of
// titles, JSON Lines or a collection {"Titulos": [...]} with its file
// fields, each title read into a fresh one, one at a time and in runs.
// Errors naming the input's line and column or the property at fault are
// answers; a crash or undefined behaviour is a finding.
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "cli/CobrancaJson.h"
#include "cli/EntradaTitulos.h"
#include "common/Errors.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The reader takes a file: each input is written over the same one.
const QString& arquivoDaEntrada(const std::uint8_t* dados, std::size_t tamanho) {
    static QTemporaryFile arquivo;
    if (!arquivo.isOpen() && !arquivo.open())
        std::abort();
    arquivo.resize(0);
    arquivo.seek(0);
    arquivo.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho));
    arquivo.flush();
    static const QString nome = arquivo.fileName();
    return nome;
}

void lerUmAUm(const QString& nome, bool linhas) {
    EntradaTitulos entrada(nome, ElementosJson::Opcoes{linhas, true});
    TboCobranca cobranca;
    if (entrada.forma() == ElementosJson::Forma::Colecao)
        LerCamposColecao(entrada.colecao(), cobranca);
    for (;;) {
        TboTitulo titulo;
        if (!entrada.proximo(titulo))
            break;
    }
}

void lerEmLotes(const QString& nome) {
    EntradaTitulos entrada(nome, ElementosJson::Opcoes{false, false});
    while (auto lote = entrada.proximoLote(256, 3))
        TitulosDoLote(*lote);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString& nome = arquivoDaEntrada(dados, tamanho);
    for (const auto ler : {+[](const QString& n) { lerUmAUm(n, false); },
                           +[](const QString& n) { lerUmAUm(n, true); },
                           +[](const QString& n) { lerEmLotes(n); }}) {
        try {
            ler(nome);
        } catch (const Error&) {
        }
    }
    return 0;
}
