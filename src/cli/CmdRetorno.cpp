#include "cli/CmdRetorno.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "cli/EscritorJson.h"
#include "cli/LinhaDeComando.h"
#include "cli/SaidaComando.h"

namespace {

constexpr std::size_t kDescarga = 1 << 16;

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
    SaidaComando saida(out, argumentos.valor("saida"));
    EscritorJson json(argumentos.tem("indentado"));
    TboCobranca cobranca;
    cobranca.setNomeArquivo(arquivo);
    bool aberta = false;
    // The collection's own fields are known once the reader passes the
    // header, before the first title.
    const auto abrir = [&] {
        if (!linhas && !aberta)
            AbrirColecaoJson(json, cobranca);
        aberta = true;
    };
    const bool lido = cobranca.LerRetorno([&](const TboTitulo& titulo) {
        abrir();
        EscreverTituloJson(json, titulo);
        if (linhas)
            json.fimDoDocumento();
        if (json.bytes().size() >= kDescarga) {
            saida.escrever(json.bytes());
            json.limpar();
        }
    });
    if (!lido) {
        Relatar(err, kSintaxe.nome,
                QStringLiteral("nenhum título lido de %1").arg(arquivo));
        return 1;
    }
    abrir();
    if (!linhas) {
        FecharColecaoJson(json);
        json.fimDoDocumento();
    }
    saida.escrever(json.bytes());
    saida.concluir();
    return 0;
}

} // namespace

int runRetorno(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
