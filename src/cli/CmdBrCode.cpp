// quintrel-boleto brcode: prints the payload of a static or dynamic Pix QR code.
#include "cli/CmdBrCode.h"

#include "cli/LinhaDeComando.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "pix/BRCode.h"

#include <optional>

namespace {

// Long option names only; the shape that is chosen decides which of these options are allowed.
constexpr Opcao kOpcoes[] = {
    {"chave", 0, "CHAVE", "estatico: a chave Pix"},
    {"url", 0, "URL", "dinamico: a location do payload"},
    {"nome", 0, "NOME", "o recebedor (sem acentos, até 25 caracteres)"},
    {"cidade", 0, "CIDADE", "a cidade do recebedor (sem acentos, até 15 caracteres)"},
    {"cep", 0, "CEP", "o CEP do recebedor"},
    {"valor", 0, "0.00", "o valor (0.00, 0 ou ausente: nenhum)"},
    {"txid", 0, "TXID", "o identificador da transação (letras e dígitos)"},
    {"info", 0, "TEXTO", "estatico: informação adicional"},
};

constexpr SintaxeComando kSintaxe{
    "brcode", "(estatico | dinamico) --nome NOME --cidade CIDADE [opções]",
    "Escreve o payload do QR code Pix (o Pix copia e cola): estático, de uma chave\n"
    "(--chave, --info), ou dinâmico, da URL de uma location (--url).\n",
    kOpcoes, 1, 1, "informe estatico ou dinamico"};

struct Forma {
    const char* nome;
    std::initializer_list<std::string_view> opcoes;
};

// Each shape lists the options it accepts. For example, "dinamico --chave X" is refused with
// "opção desconhecida: --chave".
const Forma kFormas[] = {
    {"estatico", {"chave", "nome", "cidade", "cep", "valor", "txid", "info"}},
    {"dinamico", {"url", "nome", "cidade", "cep", "valor", "txid"}},
};

// Matches the first positional argument exactly against each shape's name. For a match, it rejects
// any option that was given but is not in that shape's list.
const Forma& formaPedida(const Argumentos& argumentos) {
    const QString nome = argumentos.argumentos().first();
    for (const Forma& forma : kFormas) {
        if (nome == QLatin1StringView(forma.nome)) {
            for (const Opcao& opcao : kOpcoes) {
                if (argumentos.tem(opcao.longa) &&
                    std::find(forma.opcoes.begin(), forma.opcoes.end(), opcao.longa) ==
                        forma.opcoes.end())
                    throw ErroDeUso(QStringLiteral("opção desconhecida: --%1")
                                        .arg(QLatin1StringView(opcao.longa.data(),
                                                               qsizetype(opcao.longa.size()))));
            }
            return forma;
        }
    }
    throw ErroDeUso(QStringLiteral("forma desconhecida: %1").arg(nome));
}

void preencherComuns(TPixBRCode& code, const Argumentos& a, Money valor) {
    code.setMerchantName(a.valor("nome"));
    code.setMerchantCity(a.valor("cidade"));
    code.setPostalCode(a.valor("cep"));
    code.setTransactionAmount(valor);
    code.setTxId(a.valor("txid"));
}

int executar(const Argumentos& a, std::FILE* out) {
    const Forma& forma = formaPedida(a);
    // With no --valor, the default Money is used, which the option help documents as no amount.
    Money valor;
    if (a.tem("valor")) {
        const std::optional<Money> lido = Money::parse(a.valor("valor"));
        if (!lido)
            throw ErroDeUso(QStringLiteral("valor inválido: %1").arg(a.valor("valor")));
        valor = *lido;
    }
    QByteArray payload;
    // Compares pointers, not text; this works because formaPedida returns a reference into kFormas
    // itself.
    if (forma.nome == kFormas[0].nome) {
        TPixBRCodeEstatico code;
        preencherComuns(code, a, valor);
        code.setChavePix(a.valor("chave"));
        code.setInfoAdicional(a.valor("info"));
        payload = code.AsUtf8();
    } else {
        TPixBRCodeDinamico code;
        preencherComuns(code, a, valor);
        code.setURL(a.valor("url"));
        payload = code.AsUtf8();
    }
    // The payload's UTF-8 bytes followed by a line end.
    std::fprintf(out, "%s\n", payload.constData());
    return 0;
}

} // namespace

int runBrCode(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out); });
}
