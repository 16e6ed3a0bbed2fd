/*
 * Implements the relatorio command, which writes a text report with one block for the file and one
 * for each title. The input is either a retorno file read by TboCobranca::LerRetorno or titles in
 * JSON. The file block is written directly on the calling thread before any titles are sent. The
 * titles are sent to worker tasks in batches, each turned into UTF-8 text. ResultadosEmOrdem
 * writes those texts to the SaidaComando in submission order. concluir must run last so that every
 * batch is written before the output is finished.
 */
#include "cli/CmdRelatorio.h"

#include "boleto/TboCobranca.h"
#include "boleto/output/RelatorioTitulos.h"
#include "cli/CobrancaJson.h"
#include "cli/EntradaTitulos.h"
#include "cli/LinhaDeComando.h"
#include "cli/SaidaComando.h"
#include "cli/TrabalhoParalelo.h"

#include <utility>

namespace {

constexpr Opcao kOpcoes[] = {
    {"retorno", 0, "ARQUIVO", "o relatório do arquivo retorno ARQUIVO"},
    {"saida", 'o', "ARQUIVO", "grava em ARQUIVO (inteiro ou nada) em vez da saída padrão"},
    {"jsonl", 0, {}, "a entrada está em JSON Lines, um título por linha"},
};

constexpr SintaxeComando kSintaxe{
    "relatorio", "[opções] (--retorno ARQUIVO | titulos.json | -)",
    "Escreve o relatório dos títulos (o bloco do arquivo e um bloco por título) de um\n"
    "arquivo retorno ou de títulos em JSON: um título, uma lista, JSON Lines ou a\n"
    "coleção que o comando retorno escreve. Datas e valores no formato brasileiro.\n",
    kOpcoes};

// The report's text, in order: the file block, then the titles' blocks,
// made in runs on every core.
class Relatorio {
public:
    // fLotes depends on fTrabalho, which is declared before it and so is constructed first. Each
    // finished batch's text is written to the output in the order it was sent.
    explicit Relatorio(SaidaComando& saida)
        : fSaida(saida), fLotes(fTrabalho, [this](std::string& texto) { fSaida.escrever(texto); }) {}

    // Written at once on this thread, before any batch is sent, so the file block comes first.
    void arquivo(const TboCobranca& cobranca) { fSaida.escrever(emTexto(LinhasArquivoRelatorio(cobranca))); }
    // A run of titles, each as the collection would hold it.
    void titulos(TitulosCopiados lote) {
        // The titles are freed by the task, on the worker, rather than
        // with its result.
        fLotes.enviar([lote = std::move(lote)]() mutable { return textoDosTitulos(std::move(lote)); });
    }
    // The same from the text of titles: read there too.
    void titulos(LoteDeTitulos lote) {
        fLotes.enviar([lote = std::move(lote)] { return textoDosTitulos(TitulosDoLote(lote)); });
    }
    void concluir() {
        fLotes.concluir();
        fSaida.concluir();
    }

private:
    // Each line followed by a line end, in UTF-8.
    static void emTexto(std::string& texto, const QStringList& linhas) {
        // An empty list adds nothing, not even a line end.
        if (linhas.isEmpty())
            return;
        // For example, lines "a" and "b" give "a\nb\n".
        const QByteArray utf8 = linhas.join(u'\n').toUtf8();
        texto.append(utf8.constData(), std::size_t(utf8.size()));
        texto.push_back('\n');
    }
    static std::string emTexto(const QStringList& linhas) {
        std::string texto;
        emTexto(texto, linhas);
        return texto;
    }
    static std::string textoDosTitulos(TitulosCopiados titulos) {
        std::string texto;
        QStringList linhas;
        for (const auto& titulo : titulos) {
            // The list is reused for each title and cleared so that earlier lines do not repeat.
            linhas.clear();
            LinhasTituloRelatorio(linhas, titulo);
            emTexto(texto, linhas);
        }
        return texto;
    }

    SaidaComando& fSaida;
    TrabalhoParalelo fTrabalho;
    ResultadosEmOrdem<std::string> fLotes;
};

void doRetorno(const QString& arquivo, Relatorio& relatorio) {
    TboCobranca cobranca;
    cobranca.setNomeArquivo(arquivo);
    // The file block is written when the first title arrives, so it sees what LerRetorno had read
    // before that title. With no titles, it is written after reading ends.
    bool cabecalho = false;
    TitulosEmLotes lotes([&](TitulosCopiados lote) { relatorio.titulos(std::move(lote)); });
    cobranca.LerRetorno([&](const TboTitulo& titulo) {
        if (!cabecalho)
            relatorio.arquivo(cobranca);
        cabecalho = true;
        lotes.acrescentar(titulo);
    });
    if (!cabecalho)
        relatorio.arquivo(cobranca);
    // Sends the last, possibly partial, batch.
    lotes.concluir();
}

void doJson(const QString& arquivo, bool linhas, Relatorio& relatorio) {
    TboCobranca cobranca;
    EntradaTitulos entrada(arquivo, ElementosJson::Opcoes{linhas, true});
    // Only the collection that the retorno command writes carries file fields; for other input
    // forms the file block comes from an empty TboCobranca.
    if (entrada.forma() == ElementosJson::Forma::Colecao)
        LerCamposColecao(entrada.colecao(), cobranca);
    relatorio.arquivo(cobranca);
    // Each batch is bounded by kBytesDoLote and kTitulosDoLote.
    while (auto lote = entrada.proximoLote(kBytesDoLote, kTitulosDoLote))
        relatorio.titulos(std::move(*lote));
}

int executar(const Argumentos& argumentos, std::FILE* out) {
    const bool deRetorno = argumentos.tem("retorno");
    // --retorno with a positional file is refused before any output is opened.
    if (deRetorno && !argumentos.argumentos().isEmpty())
        throw ErroDeUso(QStringLiteral("--retorno e um arquivo de títulos não vão juntos"));
    SaidaComando saida(out, argumentos.valor("saida"));
    Relatorio relatorio(saida);
    if (deRetorno)
        doRetorno(argumentos.valor("retorno"), relatorio);
    else
        doJson(argumentos.argumentos().value(0, QStringLiteral("-")), argumentos.tem("jsonl"),
               relatorio);
    // Flushes every batch before the output is finished.
    relatorio.concluir();
    return 0;
}

} // namespace

int runRelatorio(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out); });
}
