/*
 * Keeps bank rules in a table of 1000 slots indexed by the three-digit bank code, with a bitset
 * marking which slots are filled. The table is a function-local static that is built on first use
 * from the generated list of bank files. All registrations and lookups go through registro(), so
 * whichever call comes first builds the table. Class names "TboBancoNNN" and bare codes "NNN" map
 * to the same slot. The helpers at the end turn a title into its lookup code and throw the
 * caller's messages when a bank or an operation is missing.
 */
#include "boleto/BancoRegras.h"

#include "boleto/BancosGerados.h"
#include "boleto/Formatar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace {

constexpr QStringView kPrefixoClasse = u"TboBanco";
constexpr std::size_t kCodigos = 1000;

// Index of a three-digit code, or -1.
int indiceCodigo(QStringView codigo) {
    // Only exactly three ASCII digits are accepted, so every index fits in kCodigos: "042" gives
    // 42, while "42", "0421" and "04a" all give -1.
    if (codigo.size() != 3)
        return -1;
    int indice = 0;
    for (QChar c : codigo) {
        if (c < u'0' || c > u'9')
            return -1;
        indice = indice * 10 + (c.unicode() - u'0');
    }
    return indice;
}

int indiceClasse(QStringView nomeClasse) {
    if (!nomeClasse.startsWith(kPrefixoClasse))
        return -1;
    // "TboBanco341" gives 341; "TboBanco" followed by anything other than three digits gives -1.
    return indiceCodigo(nomeClasse.sliced(kPrefixoClasse.size()));
}

// Rules by numeric code: a lookup costs an index, not a string hash.
struct Registro {
    std::array<TboBancoRegras, kCodigos> regras{};
    std::bitset<kCodigos> presentes;

    Registro() {
        for (const BancoGerado& banco : bancosGerados()) {
            const int indice = indiceClasse(QString::fromLatin1(banco.nomeClasse));
            // A generated name that does not parse is skipped; if two names give the same code,
            // the later one wins.
            if (indice >= 0) {
                regras[static_cast<std::size_t>(indice)] = banco.fabrica();
                presentes.set(static_cast<std::size_t>(indice));
            }
        }
    }
};

// Filled from the bank files on first use, so registering for a test and
// looking up in any order both see them.
Registro& registro() {
    static Registro instancia;
    return instancia;
}

} // namespace

namespace RegistroBancos {

std::optional<TboBancoRegras> registrar(QStringView nomeClasse, const TboBancoRegras& regras) {
    const int indice = indiceClasse(nomeClasse);
    if (indice < 0)
        throw Error(QStringLiteral("Nome de classe de regras de banco inválido: %1")
                        .arg(nomeClasse.toString()));
    const auto posicao = static_cast<std::size_t>(indice);
    Registro& r = registro();
    std::optional<TboBancoRegras> anterior;
    if (r.presentes.test(posicao))
        anterior = r.regras[posicao];
    r.regras[posicao] = regras;
    r.presentes.set(posicao);
    return anterior;
}

std::optional<TboBancoRegras> remover(QStringView nomeClasse) {
    const int indice = indiceClasse(nomeClasse);
    if (indice < 0)
        return std::nullopt;
    const auto posicao = static_cast<std::size_t>(indice);
    Registro& r = registro();
    if (!r.presentes.test(posicao))
        return std::nullopt;
    // Only the bit is cleared: the slot keeps its old rules, which are returned as a copy and
    // overwritten by the next registrar.
    r.presentes.reset(posicao);
    return r.regras[posicao];
}

const TboBancoRegras* localizar(QStringView nomeClasse) {
    const int indice = indiceClasse(nomeClasse);
    if (indice < 0)
        return nullptr;
    const auto posicao = static_cast<std::size_t>(indice);
    const Registro& r = registro();
    // The pointer points into the static table, so it stays valid, but a later registrar on the
    // same code changes what it points at.
    return r.presentes.test(posicao) ? &r.regras[posicao] : nullptr;
}

const TboBancoRegras* localizarCodigo(QStringView codigo) {
    const int indice = indiceCodigo(codigo);
    if (indice < 0)
        return nullptr;
    const auto posicao = static_cast<std::size_t>(indice);
    const Registro& r = registro();
    return r.presentes.test(posicao) ? &r.regras[posicao] : nullptr;
}

QStringList nomesRegistrados() {
    QStringList nomes;
    const Registro& r = registro();
    for (std::size_t i = 0; i < kCodigos; ++i) {
        if (r.presentes.test(i))
            nomes.append(QStringLiteral("TboBanco%1").arg(i, 3, 10, QChar(u'0')));
    }
    return nomes;
}

} // namespace RegistroBancos

QString CodigoRegrasBanco(const QString& codigoBanco) {
    // Three digits, the usual code, are already what Formatar would make.
    if (codigoBanco.size() == 3 && std::all_of(codigoBanco.begin(), codigoBanco.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return codigoBanco;
    return Formatar(codigoBanco, 3, false, u'0');
}

QString CodigoBancoTitulo(const TboTitulo& ATitulo) {
    QString codigo = CodigoRegrasBanco(ATitulo.Cedente().ContaBancaria().Banco().Codigo());
    // 229 has no rules of its own; its boletos are those of 237.
    if (codigo == u"229")
        codigo = QStringLiteral("237");
    return codigo;
}

const TboBancoRegras& RegrasBanco(const QString& codigo, const MensagensRegrasBanco& mensagens) {
    const TboBancoRegras* regras = RegistroBancos::localizarCodigo(codigo);
    if (!regras)
        throw Error(QString::fromUtf16(mensagens.bancoIndisponivel).arg(codigo));
    return *regras;
}

void OperacaoIndisponivel(const QString& codigo, const MensagensRegrasBanco& mensagens) {
    throw Error(QString::fromUtf16(mensagens.operacaoIndisponivel).arg(codigo));
}
