#include "cli/CodigoBarras.h"

#include "boleto/BancoRegras.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "cli/EntradaTitulos.h"
#include "cli/EscritorJson.h"
#include "cli/LinhaDeComando.h"
#include "cli/SaidaComando.h"
#include "cli/TrabalhoParalelo.h"

#include <optional>

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "grava em ARQUIVO (inteiro ou nada) em vez da saída padrão"},
    {"jsonl", 0, {}, "entrada e saída em JSON Lines, um título por linha"},
    {"indentado", 0, {}, "JSON indentado, como nas versões anteriores"},
};

constexpr SintaxeComando kSintaxe{
    "codigo-barras", "[opções] [titulos.json | -]",
    "Lê um título, uma lista de títulos ou títulos em JSON Lines (da entrada padrão\n"
    "sem arquivo ou com -) e escreve, para cada um, na mesma ordem, o dígito do\n"
    "nosso número, o campo livre, o código de barras, a linha digitável, o nome e\n"
    "o dígito do banco e os cinco campos do boleto impresso, ou {\"erro\": ...}.\n"
    "Saída: 0 sem erros, 1 se algum título falhou, 2 se a entrada não pôde ser\n"
    "lida ou não é JSON válido (linha e coluna na mensagem).\n",
    kOpcoes};

// What a title gives, all worked out before any of it is written.
struct Calculo {
    QString digitoNossoNumero, campoLivre, codigoBarra, linhaDigitavel, nomeBanco, digitoBanco;
    QString agencia, nossoNumero, carteira, especie, uso;
};

// The five display fields: the printed boleto's defaults, then the bank's own
// form where its rules have one.
void camposExibicao(const TboTitulo& titulo, const QString& banco, Calculo& c) {
    const TboCedente& cedente = titulo.Cedente();
    c.agencia = banco == u"399"
                    ? cedente.CodigoCedente()
                    : cedente.ContaBancaria().CodigoAgencia() + u'/' + cedente.CodigoCedente();
    c.nossoNumero = titulo.NossoNumero();
    if (cedente.ContaBancaria().ImprimirDigitoBoleto() == 1)
        c.nossoNumero += u'-' + c.digitoNossoNumero;
    c.carteira = titulo.Carteira();
    const TboBancoRegras* regras = RegistroBancos::localizarCodigo(banco);
    if (regras && regras->FormatarBoleto)
        regras->FormatarBoleto(titulo, c.agencia, c.nossoNumero, c.carteira, c.especie, c.uso);
}

// The barcode's last 25 digits are the free field: read from it rather than
// worked out twice.
constexpr qsizetype kInicioCampoLivre = 19;

Calculo calcular(TboTitulo& titulo) {
    Calculo c;
    const QString banco = CodigoBancoTitulo(titulo);
    const auto campoLivre =
        OperacaoBanco(banco, &TboBancoRegras::GetCampoLivreCodigoBarra, kMensagensCodigoBarra);
    c.digitoNossoNumero = titulo.DigitoNossoNumero();
    std::unique_ptr<TboCobCodBar> codigo;
    try {
        codigo = titulo.CodigoBarra();
    } catch (const Error&) {
        // The free field's own error, when it has one, is the one to give.
        campoLivre(titulo);
        throw;
    }
    c.codigoBarra = codigo->Codigo();
    c.campoLivre = c.codigoBarra.mid(kInicioCampoLivre);
    c.linhaDigitavel = codigo->LinhaDigitavel();
    TboBanco bancoDoTitulo;
    bancoDoTitulo.setCodigo(banco);
    c.nomeBanco = bancoDoTitulo.Nome();
    c.digitoBanco = bancoDoTitulo.Digito();
    camposExibicao(titulo, banco, c);
    return c;
}

// The keys in the order of their names, as Qt writes an object.
void escrever(EscritorJson& json, const Calculo& c) {
    json.abrirObjeto();
    const std::pair<std::string_view, const QString*> campos[] = {
        {"AgenciaCodigoCedente", &c.agencia}, {"CampoLivre", &c.campoLivre},
        {"Carteira", &c.carteira},            {"CodigoBarra", &c.codigoBarra},
        {"DigitoBanco", &c.digitoBanco},      {"DigitoNossoNumero", &c.digitoNossoNumero},
        {"EspecieDocumento", &c.especie},     {"LinhaDigitavel", &c.linhaDigitavel},
        {"NomeBanco", &c.nomeBanco},          {"NossoNumero", &c.nossoNumero},
        {"UsoBanco", &c.uso},
    };
    for (const auto& [nome, valor] : campos) {
        json.chave(nome);
        json.texto(*valor);
    }
    json.fecharObjeto();
}

void escreverErro(EscritorJson& json, const QString& mensagem) {
    json.abrirObjeto();
    json.chave("erro");
    json.texto(mensagem);
    json.fecharObjeto();
}

// What a run of titles gives: its JSON, whether any title failed, and the
// fault of the input that stopped it.
struct LoteCalculado {
    EscritorJson json;
    bool falhou = false;
    std::optional<QString> erroDeEntrada;
};

LoteCalculado calcularLote(const LoteDeTitulos& lote, bool lista, bool indentado) {
    LoteCalculado resultado{EscritorJson(indentado), false, std::nullopt};
    EscritorJson& json = resultado.json;
    if (lista && lote.primeiro == 1)
        json.abrirLista();
    else if (lista)
        json.continuarLista(lote.primeiro - 1);
    for (std::size_t i = 0; i < lote.titulos.size(); ++i) {
        TboTitulo titulo;
        std::optional<QString> erro;
        try {
            lote.ler(i, titulo);
            escrever(json, calcular(titulo));
        } catch (const ErroDeEntrada& e) {
            resultado.erroDeEntrada = e.message();
            // Before any title, not even the list's opening goes out.
            if (lote.primeiro == 1 && i == 0)
                json.limpar();
            break;
        } catch (const Error& e) {
            erro = e.message();
        }
        if (erro) {
            resultado.falhou = true;
            escreverErro(json, *erro);
        }
        if (!lista)
            json.fimDoDocumento();
    }
    return resultado;
}

// Reads the titles and writes what each gives, in their order, runs of
// them worked out on every core; true when any failed.
bool calcularTodos(EntradaTitulos& entrada, bool indentado, SaidaComando& saida) {
    // A list in, a list out; otherwise one document per title.
    const bool lista = entrada.forma() == ElementosJson::Forma::Lista;
    bool falhou = false;
    int titulos = 0;
    TrabalhoParalelo trabalho;
    // The titles before a fault of the input go out, as they would one by one.
    ResultadosEmOrdem<LoteCalculado> lotes(trabalho, [&](LoteCalculado& lote) {
        saida.escrever(lote.json.bytes());
        if (lote.erroDeEntrada)
            throw ErroDeEntrada(*lote.erroDeEntrada);
        falhou = falhou || lote.falhou;
    });
    for (;;) {
        std::optional<LoteDeTitulos> lote;
        try {
            lote = entrada.proximoLote(kBytesDoLote, kTitulosDoLote);
        } catch (const ErroDeEntrada&) {
            // What came before the fault goes out first.
            lotes.concluir();
            throw;
        }
        if (!lote)
            break;
        titulos = lote->primeiro + int(lote->titulos.size()) - 1;
        lotes.enviar([lote = std::move(*lote), lista, indentado] {
            return calcularLote(lote, lista, indentado);
        });
    }
    lotes.concluir();
    if (lista) {
        EscritorJson fim(indentado);
        if (titulos == 0)
            fim.abrirLista();
        else
            fim.continuarLista(titulos);
        fim.fecharLista();
        fim.fimDoDocumento();
        saida.escrever(fim.bytes());
    }
    return falhou;
}

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err) {
    SaidaComando saida(out, argumentos.valor("saida"));
    bool falhou = false;
    try {
        EntradaTitulos entrada(argumentos.argumentos().value(0),
                               ElementosJson::Opcoes{argumentos.tem("jsonl"), false});
        falhou = calcularTodos(entrada, argumentos.tem("indentado"), saida);
    } catch (const ErroDeEntrada& e) {
        // What went out before the fault stays; a file of --saida is not made.
        Relatar(err, kSintaxe.nome, e.message());
        return 2;
    }
    saida.concluir();
    return falhou ? 1 : 0;
}

} // namespace

int runCodigoBarras(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
