/*
 * Implements the `retorno` command, which streams a return file as JSON while it is being read.
 * The reader's callback opens the collection once, then copies each title into a fixed-size run.
 * Each full run is serialized on a worker thread into its own EscritorJson, and the parts are
 * written in the order they were submitted. The shared `json` writer holds only the collection's
 * opening and closing. Shutdown order matters: the last partial run is flushed, all parts are
 * awaited, and only then is the closing written and the output committed.
 */
#include "cli/CmdRetorno.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "cli/EscritorJson.h"
#include "cli/LinhaDeComando.h"
#include "cli/SaidaComando.h"
#include "cli/TrabalhoParalelo.h"

#include <utility>

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "grava em ARQUIVO (inteiro ou nada) em vez da saída padrão"},
    {"jsonl", 0, {}, "só os títulos, em JSON Lines, um por linha"},
    {"indentado", 0, {}, "JSON indentado, como nas versões anteriores"},
};

constexpr SintaxeComando kSintaxe{
    "retorno", "[opções] ARQUIVO",
    "Lê o arquivo retorno (CNAB 400 do 341, 653 e 104, CNAB 240 do 104) e escreve,\n"
    "à medida que lê, a coleção em JSON: layout, data e número do arquivo e os\n"
    "títulos com os campos que o arquivo traz. Saída 1 quando nenhum título é lido.\n",
    kOpcoes, 1, 1, "falta o arquivo retorno"};

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err) {
    const QString arquivo = argumentos.argumentos().first();
    const bool linhas = argumentos.tem("jsonl");
    const bool indentado = argumentos.tem("indentado");
    SaidaComando saida(out, argumentos.valor("saida"));
    EscritorJson json(indentado);
    TboCobranca cobranca;
    cobranca.setNomeArquivo(arquivo);
    bool aberta = false;
    // The collection's own fields are known once the reader passes the
    // header, before the first title.
    const auto abrir = [&] {
        // With --jsonl no collection object is written; `aberta` is still set so the header is
        // never tried again.
        if (!linhas && !aberta) {
            AbrirColecaoJson(json, cobranca);
            // The writer is cleared after the header, so its bytes at the end hold only the
            // closing.
            saida.escrever(json.bytes());
            json.limpar();
        }
        aberta = true;
    };
    // The titles' JSON is written in runs on every core, in their order.
    TrabalhoParalelo trabalho;
    ResultadosEmOrdem<EscritorJson> escritos(
        trabalho, [&](EscritorJson& parte) { saida.escrever(parte.bytes()); });
    int enviados = 0;
    TitulosEmLotes lotes([&](TitulosCopiados lote) {
        // `enviados` becomes the running total and `anteriores` keeps the count before this run;
        // with runs of 100, successive runs get 0, 100, 200.
        const int anteriores = std::exchange(enviados, enviados + int(lote.size()));
        escritos.enviar([lote = std::move(lote), anteriores, linhas, indentado]() mutable {
            // Freed here, on the worker, rather than with the task's result.
            const TitulosCopiados titulos = std::move(lote);
            EscritorJson parte(indentado);
            // Inside the collection, the list of titles is its second level.
            if (!linhas)
                parte.continuarLista(anteriores, 2);
            for (const auto& titulo : titulos) {
                EscreverTituloJson(parte, titulo);
                // In JSON Lines each title is a complete document of its own.
                if (linhas)
                    parte.fimDoDocumento();
            }
            return parte;
        });
    });
    const bool lido = cobranca.LerRetorno([&](const TboTitulo& titulo) {
        abrir();
        lotes.acrescentar(titulo);
    });
    // Returning here skips saida.concluir(), so the output is not committed.
    if (!lido) {
        Relatar(err, kSintaxe.nome,
                QStringLiteral("nenhum título lido de %1").arg(arquivo));
        return 1;
    }
    // Covers a read that succeeded without handing over any title: the empty collection is still
    // opened and then closed.
    abrir();
    // The partial last run must be sent before escritos.concluir() waits for the results, or its
    // titles would never be written.
    lotes.concluir();
    escritos.concluir();
    if (!linhas) {
        FecharColecaoJson(json);
        json.fimDoDocumento();
    }
    // With --jsonl the writer is empty here, so only the runs' lines have been written.
    saida.escrever(json.bytes());
    saida.concluir();
    return 0;
}

} // namespace

int runRetorno(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
