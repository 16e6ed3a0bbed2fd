/*
 * Implements the `remessa` command. The options are checked and set on a TboCobranca first, so a
 * usage fault throws before any input is opened. The titles of the JSON input are then parsed in
 * runs on worker threads and handed to the collection's remittance writer in input order. When the
 * input is a collection object, its own file fields are read after the options and take their
 * place.
 */
#include "cli/CmdRemessa.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "cli/EntradaTitulos.h"
#include "cli/LinhaDeComando.h"
#include "cli/TrabalhoParalelo.h"
#include "common/DayCount.h"

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "o arquivo remessa (obrigatório)"},
    {"layout", 0, "400|240", "layout do arquivo (padrão 400; 240 só para o 104)"},
    {"numero", 0, "N", "número do arquivo (padrão 1)"},
    {"data", 0, "AAAA-MM-DD", "data do arquivo (padrão hoje)"},
    {"teste", 0, {}, "remessa de teste"},
    {"jsonl", 0, {}, "a entrada está em JSON Lines, um título por linha"},
};

constexpr SintaxeComando kSintaxe{
    "remessa", "--saida ARQUIVO [opções] [titulos.json | -]",
    "Grava o arquivo remessa dos títulos em JSON (um título, uma lista, JSON Lines\n"
    "ou {\"Titulos\": [...]}) no layout do banco do primeiro título: CNAB 400 do 341,\n"
    "653 e 104, CNAB 240 do 104. O arquivo é gravado inteiro ou não é gravado.\n",
    kOpcoes};

// Every option is checked before any setter runs, so a usage fault leaves the collection
// unchanged.
void configurar(const Argumentos& argumentos, TboCobranca& cobranca) {
    if (!argumentos.tem("saida"))
        throw ErroDeUso(QStringLiteral("falta a opção --saida"));
    const QString layout = argumentos.valor("layout", QStringLiteral("400"));
    if (layout != u"400" && layout != u"240")
        throw ErroDeUso(QStringLiteral("--layout é 400 ou 240, não %1").arg(layout));
    bool numeroValido = false;
    // toInt fails on empty or non-integer text such as "1a" or "2.5", but accepts a sign, so "-3"
    // passes.
    const int numero = argumentos.valor("numero", QStringLiteral("1")).toInt(&numeroValido);
    if (!numeroValido)
        throw ErroDeUso(QStringLiteral("--numero precisa de um número inteiro"));
    TDateTime data = DayCount::now();
    if (argumentos.tem("data")) {
        const QDate dia = QDate::fromString(argumentos.valor("data"), QStringLiteral("yyyy-MM-dd"));
        if (!dia.isValid())
            throw ErroDeUso(QStringLiteral("--data precisa de uma data AAAA-MM-DD"));
        data = DayCount::fromDate(dia);
    }
    cobranca.setNomeArquivo(argumentos.valor("saida"));
    // Only "400" or "240" get this far, so every other value means CNAB 400.
    cobranca.setLayoutArquivo(layout == u"240" ? laCNAB240 : laCNAB400);
    cobranca.setNumeroArquivo(numero);
    cobranca.setDataArquivo(data);
    cobranca.setTipoMovimento(argumentos.tem("teste") ? tmRemessaTeste : tmRemessa);
}

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err) {
    TboCobranca cobranca;
    configurar(argumentos, cobranca);
    EntradaTitulos entrada(argumentos.argumentos().value(0, QStringLiteral("-")),
                           ElementosJson::Opcoes{argumentos.tem("jsonl"), true});
    // Runs after configurar, so a "LayoutArquivo", "TipoMovimento", "DataArquivo" or
    // "NumeroArquivo" in the collection replaces --layout, --teste, --data or --numero; the file
    // name is always the one from --saida.
    if (entrada.forma() == ElementosJson::Forma::Colecao)
        LerCamposColecao(entrada.colecao(), cobranca);
    TrabalhoParalelo trabalho;
    TitulosDaEntrada titulos(entrada, trabalho);
    // GerarRemessa pulls its titles through `titulos`; when it returns false, the error is
    // reported and the exit code is 1.
    if (!cobranca.GerarRemessa(titulos)) {
        Relatar(err, kSintaxe.nome,
                QStringLiteral("o banco não gera arquivo remessa; nada foi gravado"));
        return 1;
    }
    // The count is taken from the title source after the writer has finished with it.
    std::fprintf(out, "%d títulos gravados em %s\n", titulos.entregues(),
                 cobranca.NomeArquivo().toUtf8().constData());
    return 0;
}

} // namespace

// ExecutarComando parses the arguments against kSintaxe before it calls executar, which uses the
// same out and err streams.
int runRemessa(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
