#include "cli/CmdRelatorio.h"

#include "boleto/TboCobranca.h"
#include "boleto/output/RelatorioTitulos.h"
#include "cli/CobrancaJson.h"
#include "cli/EntradaTitulos.h"
#include "cli/LinhaDeComando.h"
#include "cli/SaidaComando.h"

namespace {

constexpr qsizetype kDescarga = 1 << 16;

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

// The report's lines, written as they come.
class Relatorio {
public:
    explicit Relatorio(SaidaComando& saida) : fSaida(saida) {}

    void arquivo(const TboCobranca& cobranca) { escrever(LinhasArquivoRelatorio(cobranca)); }
    void titulo(const TboTitulo& titulo) {
        QStringList linhas;
        LinhasTituloRelatorio(linhas, titulo);
        escrever(linhas);
    }
    void concluir() {
        fSaida.escrever(fTexto);
        fSaida.concluir();
    }

private:
    void escrever(const QStringList& linhas) {
        for (const QString& linha : linhas) {
            fTexto.append(linha.toUtf8());
            fTexto.append('\n');
        }
        if (fTexto.size() >= kDescarga) {
            fSaida.escrever(fTexto);
            fTexto.clear();
        }
    }

    SaidaComando& fSaida;
    QByteArray fTexto;
};

void doRetorno(const QString& arquivo, Relatorio& relatorio) {
    TboCobranca cobranca;
    cobranca.setNomeArquivo(arquivo);
    bool cabecalho = false;
    cobranca.LerRetorno([&](const TboTitulo& titulo) {
        if (!cabecalho)
            relatorio.arquivo(cobranca);
        cabecalho = true;
        relatorio.titulo(titulo);
    });
    if (!cabecalho)
        relatorio.arquivo(cobranca);
}

void doJson(const QString& arquivo, bool linhas, Relatorio& relatorio) {
    TboCobranca cobranca;
    EntradaTitulos entrada(arquivo, ElementosJson::Opcoes{linhas, true});
    if (entrada.forma() == ElementosJson::Forma::Colecao)
        LerCamposColecao(entrada.colecao(), cobranca);
    relatorio.arquivo(cobranca);
    TitulosDaEntrada titulos(entrada);
    while (const TboTitulo* titulo = titulos.proximo())
        relatorio.titulo(*titulo);
}

int executar(const Argumentos& argumentos, std::FILE* out) {
    const bool deRetorno = argumentos.tem("retorno");
    if (deRetorno && !argumentos.argumentos().isEmpty())
        throw ErroDeUso(QStringLiteral("--retorno e um arquivo de títulos não vão juntos"));
    SaidaComando saida(out, argumentos.valor("saida"));
    Relatorio relatorio(saida);
    if (deRetorno)
        doRetorno(argumentos.valor("retorno"), relatorio);
    else
        doJson(argumentos.argumentos().value(0, QStringLiteral("-")), argumentos.tem("jsonl"),
               relatorio);
    relatorio.concluir();
    return 0;
}

} // namespace

int runRelatorio(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out); });
}
