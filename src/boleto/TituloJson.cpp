/*
 * Fills a TboTitulo from a JSON object, which comes either as a Qt JSON value or as a simdjson
 * document. Valor gives both parsers one interface. lerObjeto walks an object's properties and
 * hands each one to the first entry with that name in the Campo tables; the entry converts the
 * value and calls a setter or writes a member, and nested objects come back through the same
 * function. Caminho links the property path on the stack, and erroEm turns it into text only when
 * a value is rejected with Error. LeitorTituloJson parses with simdjson and turns to Qt only when
 * that parse fails.
 */
#include "boleto/TituloJson.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Elemento = simdjson::dom::element;

// The path of a property, made into text only when an error names it.
struct Caminho {
    // Null marks the root, which adds no text; every other level points at the level that contains
    // it.
    const Caminho* pai = nullptr;
    // Set for names from simdjson, while nome is set for names from Qt; texto uses nomeUtf8
    // whenever its data pointer is not null.
    std::string_view nomeUtf8;
    QStringView nome;
    qsizetype indice = -1; // an item of a list

    // Builds the text from the root down by recursion. CEP inside Endereco inside Cedente reads
    // "Cedente.Endereco.CEP", and the third instruction reads "Instrucoes[2]". The root's empty
    // text keeps a leading dot off the first name.
    QString texto() const {
        if (!pai)
            return {};
        const QString acima = pai->texto();
        if (indice >= 0)
            return QStringLiteral("%1[%2]").arg(acima).arg(indice);
        const QString proprio = nomeUtf8.data()
                                    ? QString::fromUtf8(nomeUtf8.data(),
                                                        static_cast<qsizetype>(nomeUtf8.size()))
                                    : nome.toString();
        return acima.isEmpty() ? proprio : acima + u'.' + proprio;
    }
};

// An error on the title itself, whose path is empty, is named "título": a title that is not an
// object gives "título: esperado um objeto". Being noreturn, it lets the readers below end without
// returning a value.
[[noreturn]] void erroEm(const Caminho& caminho, const QString& problema) {
    const QString texto = caminho.texto();
    throw Error(QStringLiteral("%1: %2").arg(texto.isEmpty() ? QStringLiteral("título") : texto,
                                             problema));
}

// A text of the fast parser: ASCII, the usual case, widened byte by byte
// into a string of its exact size; anything else through Qt's decoder.
QString deUtf8(std::string_view utf8) {
    // Allocates the result at full length up front; at the first byte of 0x80 or above, the
    // partial result is dropped and Qt decodes the whole text again.
    const auto tamanho = static_cast<qsizetype>(utf8.size());
    QString texto(tamanho, Qt::Uninitialized);
    char16_t* saida = reinterpret_cast<char16_t*>(texto.data());
    for (qsizetype i = 0; i < tamanho; ++i) {
        const auto c = static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]);
        if (c >= 0x80)
            return QString::fromUtf8(utf8.data(), tamanho);
        saida[i] = c;
    }
    return texto;
}

// The name of a property, as either parser gives it.
struct Chave {
    // Exactly one of the two is set: utf8 when its data pointer is not null, utf16 otherwise.
    std::string_view utf8;
    QStringView utf16;

    // Compares each byte, taken as unsigned, with one UTF-16 unit, so the lengths must match and
    // case counts: "nome" does not match "Nome".
    bool igual(std::u16string_view nome) const {
        if (!utf8.data())
            return utf16 == QStringView(nome.data(), static_cast<qsizetype>(nome.size()));
        // The names of the tables are ASCII.
        return utf8.size() == nome.size() &&
               std::equal(nome.begin(), nome.end(), utf8.begin(),
                          [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
    }
};

// A JSON value of either parser, as the readers below see it.
class Valor {
public:
    // Keeps only the address of the Qt value, so that value must outlive this Valor; every caller
    // here passes a value that lives through the whole call.
    explicit Valor(const QJsonValue& valor) : fQt(&valor) {}
    // Keeps the simdjson element and leaves fQt null, which selects the simdjson branch in every
    // method.
    explicit Valor(Elemento elemento) : fRapido(elemento) {}

    bool ehTexto() const { return fQt ? fQt->isString() : fRapido.is_string(); }
    bool ehNumero() const { return fQt ? fQt->isDouble() : fRapido.is_number(); }
    bool ehBooleano() const { return fQt ? fQt->isBool() : fRapido.is_bool(); }
    bool ehNulo() const { return fQt ? fQt->isNull() : fRapido.is_null(); }
    bool ehLista() const { return fQt ? fQt->isArray() : fRapido.is_array(); }
    bool ehObjeto() const { return fQt ? fQt->isObject() : fRapido.is_object(); }

    // Each of these only of a value of its kind.
    QString texto() const {
        if (fQt)
            return fQt->toString();
        return deUtf8(utf8());
    }
    double numero() const { return fQt ? fQt->toDouble() : fRapido.get_double().value_unsafe(); }
    bool booleano() const { return fQt ? fQt->toBool() : fRapido.get_bool().value_unsafe(); }

    // f of the text as a QStringView, without a QString for a short ASCII
    // text of the fast parser.
    template <typename F> auto comTexto(F f) const {
        if (fQt)
            return f(QStringView(fQt->toString()));
        const std::string_view t = utf8();
        std::array<char16_t, 64> curto;
        // Up to 64 ASCII characters, such as an enumerator name, are widened into the stack
        // buffer; longer or non-ASCII text goes through a QString.
        if (t.size() <= curto.size() &&
            std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            std::copy(t.begin(), t.end(), curto.begin());
            return f(QStringView(curto.data(), static_cast<qsizetype>(t.size())));
        }
        return f(QStringView(texto()));
    }

    // The index counts from 0 and is passed on for the item's path in errors.
    template <typename F> void paraCadaItem(F f) const {
        qsizetype i = 0;
        if (fQt) {
            for (const QJsonValue item : fQt->toArray())
                f(Valor(item), i++);
            return;
        }
        for (Elemento item : itens())
            f(Valor(item), i++);
    }

    // f(Chave, Valor) for each property in the order of the names, the last
    // of a repeated name only: the order in which Qt's object keeps them.
    template <typename F> void paraCadaCampo(F f) const {
        if (fQt) {
            const QJsonObject objeto = fQt->toObject();
            for (auto it = objeto.begin(); it != objeto.end(); ++it) {
                const QString nome = it.key();
                const QJsonValue valor = it.value();
                f(Chave{{}, nome}, Valor(valor));
            }
            return;
        }
        // Objects of a title have few properties: sorted in place, stably,
        // by insertion, so that the last of equal names stays last.
        std::vector<Par>& pares = paresEmUso();
        // This object's slice starts at the vector's current end. Objects read inside f push after
        // fim and trim back before f returns, so the slice is unchanged between calls.
        const std::size_t base = pares.size();
        acrescentarOrdenados(pares);
        const std::size_t fim = pares.size();
        try {
            // Uses indices rather than iterators or references, because a nested object's pushes
            // can move the vector's storage.
            for (std::size_t i = base; i < fim; ++i) {
                // Within a run of equal names only the last is applied: {"Nome":"a","Nome":"b"}
                // sorts to a, b and sets Nome to "b", as Qt would.
                if (i + 1 < fim && pares[i + 1].nome == pares[i].nome)
                    continue;
                f(Chave{pares[i].nome, {}}, Valor(pares[i].valor));
            }
        } catch (...) {
            // On an error the slice is trimmed before the exception goes on, so the thread's
            // shared vector is not left holding this object's pairs when the next title is read.
            pares.resize(base);
            throw;
        }
        pares.resize(base);
    }

private:
    // The name and the element point into the parser's document and are valid only while that
    // document is.
    struct Par {
        std::string_view nome;
        Elemento valor;
    };

    std::string_view utf8() const { return fRapido.get_string().value_unsafe(); }
    void acrescentarOrdenados(std::vector<Par>& pares) const;
    std::vector<Elemento> itens() const;

    // One list for the nested objects of a thread's titles, reused from
    // title to title: each object's properties are a slice at its end.
    static std::vector<Par>& paresEmUso();

    const QJsonValue* fQt = nullptr;
    Elemento fRapido;
};

// Only JSON strings count as text: a number such as 123 is rejected here, not converted.
QString lerTexto(const Valor& v, const Caminho& c) {
    if (!v.ehTexto())
        erroEm(c, QStringLiteral("esperado um texto"));
    return v.texto();
}

int lerInteiro(const Valor& v, const Caminho& c) {
    // Reads the value only when it is a number, so numero() is never called on another kind of
    // value.
    const double numero = v.ehNumero() ? v.numero() : 0;
    // Accepts whole values within the range of int: 3 and 3.0 give 3, while 1.5, 1e10 and
    // non-numbers are rejected.
    if (!v.ehNumero() || std::trunc(numero) != numero ||
        numero < std::numeric_limits<int>::min() || numero > std::numeric_limits<int>::max())
        erroEm(c, QStringLiteral("esperado um número inteiro"));
    return static_cast<int>(numero);
}

double lerNumero(const Valor& v, const Caminho& c) {
    if (!v.ehNumero())
        erroEm(c, QStringLiteral("esperado um número"));
    return v.numero();
}

bool lerBooleano(const Valor& v, const Caminho& c) {
    if (!v.ehBooleano())
        erroEm(c, QStringLiteral("esperado true ou false"));
    return v.booleano();
}

// "yyyy-MM-dd" read by hand when it is exactly that, by Qt otherwise.
QDate dataDoTexto(QStringView texto) {
    // Returns -1 at the first non-digit, which sends the text to Qt's parser below.
    const auto digitos = [&](qsizetype inicio, qsizetype quantos) {
        int numero = 0;
        for (qsizetype i = inicio; i < inicio + quantos; ++i) {
            if (texto[i] < u'0' || texto[i] > u'9')
                return -1;
            numero = numero * 10 + (texto[i].unicode() - u'0');
        }
        return numero;
    };
    if (texto.size() == 10 && texto[4] == u'-' && texto[7] == u'-') {
        const int ano = digitos(0, 4);
        const int mes = digitos(5, 2);
        const int dia = digitos(8, 2);
        // When the digits are in place but the month or day is impossible, such as month 13, QDate
        // is invalid and lerData rejects it. A year of 0000 or any non-digit falls back to
        // QDate::fromString.
        if (ano > 0 && mes >= 0 && dia >= 0)
            return QDate(ano, mes, dia);
    }
    // Reached for any text that is not ten characters with dashes at positions 4 and 7; such text
    // yields an invalid date.
    return QDate::fromString(texto.toString(), QStringLiteral("yyyy-MM-dd"));
}

// "yyyy-mm-dd"; null or "" is no date.
TDateTime lerData(const Valor& v, const Caminho& c) {
    // Both null and "" give 0, the value that every date of a new title starts with.
    if (v.ehNulo())
        return 0;
    if (v.ehTexto()) {
        // The lambda returns nullopt only for text that is not a valid date, so that case and any
        // non-text value fall through to the single error below.
        const auto data = v.comTexto([](QStringView t) -> std::optional<TDateTime> {
            if (t.isEmpty())
                return 0.0;
            const QDate lida = dataDoTexto(t);
            if (!lida.isValid())
                return std::nullopt;
            return DayCount::fromDate(lida);
        });
        if (data)
            return *data;
    }
    erroEm(c, QStringLiteral("esperada uma data \"aaaa-mm-dd\""));
}

Money lerDinheiro(const Valor& v, const Caminho& c) {
    // A number goes through Money::fromDouble, and an empty result is reported as out of range.
    // Text goes through Money::parse, and its failure gets the general message, as does any other
    // kind of value.
    if (v.ehNumero()) {
        if (const auto valor = Money::fromDouble(v.numero()))
            return *valor;
        erroEm(c, QStringLiteral("valor fora do intervalo"));
    }
    if (v.ehTexto()) {
        if (const auto valor = v.comTexto([](QStringView t) { return Money::parse(t); }))
            return *valor;
    }
    erroEm(c, QStringLiteral("esperado um valor em número ou texto decimal"));
}

// On any failure, the message lists every name of E from NomesEnumeracao, joined by commas, so the
// choices are shown.
template <typename E> E lerEnumerador(const Valor& v, const Caminho& c) {
    if (v.ehTexto()) {
        if (const auto valor = v.comTexto([](QStringView t) { return enumeradorPorNome<E>(t); }))
            return *valor;
    }
    QStringList nomes;
    for (auto nome : NomesEnumeracao<E>::nomes)
        nomes.append(QString::fromLatin1(nome.data(), static_cast<qsizetype>(nome.size())));
    erroEm(c, QStringLiteral("esperado um destes nomes: %1").arg(nomes.join(QStringLiteral(", "))));
}

// Each item is read with its index in the path, so a number in second place fails as
// "Instrucoes[1]: esperado um texto". An empty list gives no lines.
QStringList lerLinhas(const Valor& v, const Caminho& c) {
    if (!v.ehLista())
        erroEm(c, QStringLiteral("esperada uma lista de textos"));
    QStringList linhas;
    v.paraCadaItem([&](const Valor& item, qsizetype i) {
        linhas.append(lerTexto(item, Caminho{&c, {}, {}, i}));
    });
    return linhas;
}

// One property: its name and how its JSON value is written into the object.
template <typename T> struct Campo {
    std::u16string_view nome;
    // A plain function pointer: the capture-less lambdas in the tables convert to it.
    void (*ler)(T& alvo, const Valor& valor, const Caminho& caminho);
};

// Adapters for the tables: each reads one kind of value and passes it to the setter given as a
// template argument, so every table entry is a single stateless function.
template <typename T, void (T::*set)(const QString&)>
void texto(T& o, const Valor& v, const Caminho& c) {
    (o.*set)(lerTexto(v, c));
}

template <typename T, void (T::*set)(int)> void inteiro(T& o, const Valor& v, const Caminho& c) {
    (o.*set)(lerInteiro(v, c));
}

template <typename T, void (T::*set)(TDateTime)>
void data(T& o, const Valor& v, const Caminho& c) {
    (o.*set)(lerData(v, c));
}

template <typename T, void (T::*set)(Money)>
void dinheiro(T& o, const Valor& v, const Caminho& c) {
    (o.*set)(lerDinheiro(v, c));
}

template <typename T, typename E, void (T::*set)(E)>
void enumerador(T& o, const Valor& v, const Caminho& c) {
    (o.*set)(lerEnumerador<E>(v, c));
}

// These write a public data member directly; the Pix records are read this way, as plain fields.
template <typename T, QString T::*membro>
void membroTexto(T& o, const Valor& v, const Caminho& c) {
    o.*membro = lerTexto(v, c);
}

template <typename T, int T::*membro>
void membroInteiro(T& o, const Valor& v, const Caminho& c) {
    o.*membro = lerInteiro(v, c);
}

template <typename T, double T::*membro>
void membroNumero(T& o, const Valor& v, const Caminho& c) {
    o.*membro = lerNumero(v, c);
}

// Applies the properties of a JSON object through the tables; the first
// table that knows a name reads it.
template <typename T, typename... Tabelas>
void lerObjeto(const Valor& valor, const Caminho& caminho, T& alvo, const Tabelas&... tabelas) {
    if (!valor.ehObjeto())
        erroEm(caminho, QStringLiteral("esperado um objeto"));
    // Properties absent from the JSON leave the target's values as they were, and properties
    // already applied stay applied when a later one throws.
    valor.paraCadaCampo([&](const Chave& nome, const Valor& v) {
        // Lives only while this property is read; the paths of nested objects point to it during
        // that time.
        const Caminho caminhoCampo{&caminho, nome.utf8, nome.utf16};
        const auto procurar = [&](const auto& tabela) {
            for (const auto& campo : tabela) {
                if (nome.igual(campo.nome)) {
                    campo.ler(alvo, v, caminhoCampo);
                    return true;
                }
            }
            return false;
        };
        // The fold stops at the first table that takes the name, so for the beneficiary kCedente
        // is searched before kPessoa. A name found in no table raises an error; none is ignored.
        if (!(procurar(tabelas) || ...))
            erroEm(caminhoCampo, QStringLiteral("propriedade desconhecida"));
    });
}

using End = TboEndereco;
// Names are matched exactly, case included. The setters still apply, so Estado and CEP are cut
// just as their setters cut them.
const Campo<End> kEndereco[] = {
    {u"Rua", texto<End, &End::setRua>},
    {u"Numero", texto<End, &End::setNumero>},
    {u"Complemento", texto<End, &End::setComplemento>},
    {u"Bairro", texto<End, &End::setBairro>},
    {u"Cidade", texto<End, &End::setCidade>},
    {u"Estado", texto<End, &End::setEstado>},
    {u"CEP", texto<End, &End::setCEP>},
    {u"EMail", texto<End, &End::setEMail>},
};

// Only the bank code can be read; any other property of Banco is an error.
const Campo<TboBanco> kBanco[] = {
    {u"Codigo", texto<TboBanco, &TboBanco::setCodigo>},
};

using Cta = TboContaBancaria;
// Banco is read into the account's own bank object through the same table walk.
const Campo<Cta> kConta[] = {
    {u"Banco",
     [](Cta& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.Banco(), kBanco); }},
    {u"CodigoAgencia", texto<Cta, &Cta::setCodigoAgencia>},
    {u"DigitoAgencia", texto<Cta, &Cta::setDigitoAgencia>},
    {u"PostoAgencia", texto<Cta, &Cta::setPostoAgencia>},
    {u"NumeroConta", texto<Cta, &Cta::setNumeroConta>},
    {u"DigitoConta", texto<Cta, &Cta::setDigitoConta>},
    {u"BancoCorrespondente", texto<Cta, &Cta::setBancoCorrespondente>},
    {u"CodigoAgenciaCorrespondente", texto<Cta, &Cta::setCodigoAgenciaCorrespondente>},
    {u"DigitoAgenciaCorrespondente", texto<Cta, &Cta::setDigitoAgenciaCorrespondente>},
    {u"NumeroContaCorrespondente", texto<Cta, &Cta::setNumeroContaCorrespondente>},
    {u"DigitoContaCorrespondente", texto<Cta, &Cta::setDigitoContaCorrespondente>},
    {u"CIP", texto<Cta, &Cta::setCIP>},
    {u"NomeCliente", texto<Cta, &Cta::setNomeCliente>},
    {u"TipoConta", texto<Cta, &Cta::setTipoConta>},
    {u"UsoBanco", texto<Cta, &Cta::setUsoBanco>},
    {u"TipoContrato", texto<Cta, &Cta::setTipoContrato>},
    {u"NumeroContrato", texto<Cta, &Cta::setNumeroContrato>},
    {u"DigitoContrato", texto<Cta, &Cta::setDigitoContrato>},
    {u"BoletoResponsabilidade", texto<Cta, &Cta::setBoletoResponsabilidade>},
    {u"ImprimirDigitoBoleto", inteiro<Cta, &Cta::setImprimirDigitoBoleto>},
    {u"NossoNumeroRegraPadrao", inteiro<Cta, &Cta::setNossoNumeroRegraPadrao>},
};

using Pes = TboPessoa;
// Shared by Sacado, SacadoAvalista and, after kCedente, Cedente.
const Campo<Pes> kPessoa[] = {
    {u"TipoInscricao", enumerador<Pes, TTipoInscricao, &Pes::setTipoInscricao>},
    {u"NumeroCPFCGC", texto<Pes, &Pes::setNumeroCPFCGC>},
    {u"Nome", texto<Pes, &Pes::setNome>},
    {u"EnderecoCedente", texto<Pes, &Pes::setEnderecoCedente>},
    {u"RazaoSocial", texto<Pes, &Pes::setRazaoSocial>},
    {u"Endereco", [](Pes& o, const Valor& v,
                     const Caminho& c) { lerObjeto(v, c, o.Endereco(), kEndereco); }},
    {u"ContaBancaria", [](Pes& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.ContaBancaria(), kConta); }},
};

using Ced = TboCedente;
// Holds only what the beneficiary adds to a person; its person fields come from kPessoa, which is
// searched second. Cedente7posicoes takes a JSON true or false.
const Campo<Ced> kCedente[] = {
    {u"CodigoConvenio", texto<Ced, &Ced::setCodigoConvenio>},
    {u"IdentificacaoEmpresa", texto<Ced, &Ced::setIdentificacaoEmpresa>},
    {u"CodigoEmpresaBanco", texto<Ced, &Ced::setCodigoEmpresaBanco>},
    {u"CodigoCedente", texto<Ced, &Ced::setCodigoCedente>},
    {u"DigitoCodigoCedente", texto<Ced, &Ced::setDigitoCodigoCedente>},
    {u"LinhaDigitavelRecibPagador", texto<Ced, &Ced::setLinhaDigitavelRecibPagador>},
    {u"Cedente7posicoes", [](Ced& o, const Valor& v, const Caminho& c) { o.setCedente7posicoes(lerBooleano(v, c)); }},
};

// The Pix records hold the cedente's view of the charge; read as plain fields.
using Emi = TEmissaoQrCode;
// CodigoBanco and the amounts here are read as plain numbers, not through Money; Vencimento takes
// the same date text as the title's dates.
const Campo<Emi> kEmissaoQrCode[] = {
    {u"Gerar", membroInteiro<Emi, &Emi::Gerar>},
    {u"ChavePIX", membroTexto<Emi, &Emi::ChavePIX>},
    {u"RecebedorNome", membroTexto<Emi, &Emi::RecebedorNome>},
    {u"RecebedorCEP", membroTexto<Emi, &Emi::RecebedorCEP>},
    {u"RecebedorCidade", membroTexto<Emi, &Emi::RecebedorCidade>},
    {u"RecebedorUF", membroTexto<Emi, &Emi::RecebedorUF>},
    {u"Ambiente", membroInteiro<Emi, &Emi::Ambiente>},
    {u"TimeOut", membroInteiro<Emi, &Emi::TimeOut>},
    {u"CodigoBanco", membroNumero<Emi, &Emi::CodigoBanco>},
    {u"ClientID", membroTexto<Emi, &Emi::ClientID>},
    {u"ClientSecret", membroTexto<Emi, &Emi::ClientSecret>},
    {u"ArqChavePrivada", membroTexto<Emi, &Emi::ArqChavePrivada>},
    {u"ArqCertificado", membroTexto<Emi, &Emi::ArqCertificado>},
    {u"CompradorDocumento", membroTexto<Emi, &Emi::CompradorDocumento>},
    {u"CompradorNome", membroTexto<Emi, &Emi::CompradorNome>},
    {u"Vencimento",
     [](Emi& o, const Valor& v, const Caminho& c) { o.Vencimento = lerData(v, c); }},
    {u"DiasPagarAposVenc", membroInteiro<Emi, &Emi::DiasPagarAposVenc>},
    {u"ValorOriginal", membroNumero<Emi, &Emi::ValorOriginal>},
    {u"ValorAbatimento", membroNumero<Emi, &Emi::ValorAbatimento>},
    {u"MultaModaliade", membroInteiro<Emi, &Emi::MultaModaliade>},
    {u"MultaValorPerc", membroNumero<Emi, &Emi::MultaValorPerc>},
    {u"JurosModaliade", membroInteiro<Emi, &Emi::JurosModaliade>},
    {u"JurosValorPerc", membroNumero<Emi, &Emi::JurosValorPerc>},
    {u"DescontoModaliade", membroInteiro<Emi, &Emi::DescontoModaliade>},
    {u"DescontoValorPerc", membroNumero<Emi, &Emi::DescontoValorPerc>},
    {u"TempoExpiracao", membroInteiro<Emi, &Emi::TempoExpiracao>},
    {u"AlterarValor",
     [](Emi& o, const Valor& v, const Caminho& c) { o.AlterarValor = lerBooleano(v, c); }},
    {u"TXID", membroTexto<Emi, &Emi::TXID>},
    {u"idLocation", membroTexto<Emi, &Emi::idLocation>},
    {u"Location", membroTexto<Emi, &Emi::Location>},
};

using Qrc = TQrCodePIX;
// Four text members of the stored Pix result; any other name is rejected.
const Campo<Qrc> kQRCodePix[] = {
    {u"idLocation", membroTexto<Qrc, &Qrc::idLocation>},
    {u"Location", membroTexto<Qrc, &Qrc::Location>},
    {u"QrCode", membroTexto<Qrc, &Qrc::QrCode>},
    {u"IdTX", membroTexto<Qrc, &Qrc::IdTX>},
};

using Tit = TboTitulo;
// Every title property that can be read; nested objects use their own tables, with the path
// extended for errors.
const Campo<Tit> kTitulo[] = {
    {u"TipoOcorrencia", enumerador<Tit, TTipoOcorrencia, &Tit::setTipoOcorrencia>},
    {u"OcorrenciaOriginal", texto<Tit, &Tit::setOcorrenciaOriginal>},
    {u"MotivoRejeicaoComando", texto<Tit, &Tit::setMotivoRejeicaoComando>},
    {u"LocalPagamento", texto<Tit, &Tit::setLocalPagamento>},
    {u"Cedente", [](Tit& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.Cedente(), kCedente, kPessoa); }},
    {u"Sacado",
     [](Tit& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.Sacado(), kPessoa); }},
    {u"SacadoAvalista", [](Tit& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.SacadoAvalista(), kPessoa); }},
    {u"SeuNumero", texto<Tit, &Tit::setSeuNumero>},
    {u"NossoNumero", texto<Tit, &Tit::setNossoNumero>},
    {u"NumeroDocumento", texto<Tit, &Tit::setNumeroDocumento>},
    {u"Carteira", texto<Tit, &Tit::setCarteira>},
    {u"AceiteDocumento", enumerador<Tit, TAceiteDocumento, &Tit::setAceiteDocumento>},
    {u"ImprimeComprovanteEntrega",
     enumerador<Tit, TImprimeComprovanteEntrega, &Tit::setImprimeComprovanteEntrega>},
    {u"ImprimeFichaRegistro",
     enumerador<Tit, TImprimeFichaRegistro, &Tit::setImprimeFichaRegistro>},
    {u"EspecieDocumento", enumerador<Tit, TEspecieDocumento, &Tit::setEspecieDocumento>},
    {u"DataProcessamento", data<Tit, &Tit::setDataProcessamento>},
    {u"DataDocumento", data<Tit, &Tit::setDataDocumento>},
    {u"DataVencimento", data<Tit, &Tit::setDataVencimento>},
    {u"DataOcorrencia", data<Tit, &Tit::setDataOcorrencia>},
    {u"DataCredito", data<Tit, &Tit::setDataCredito>},
    {u"DataAbatimento", data<Tit, &Tit::setDataAbatimento>},
    {u"DataDesconto", data<Tit, &Tit::setDataDesconto>},
    {u"DataMoraJuros", data<Tit, &Tit::setDataMoraJuros>},
    {u"DataProtesto", data<Tit, &Tit::setDataProtesto>},
    {u"DataBaixa", data<Tit, &Tit::setDataBaixa>},
    {u"ValorDocumento", dinheiro<Tit, &Tit::setValorDocumento>},
    {u"ValorDespesaCobranca", dinheiro<Tit, &Tit::setValorDespesaCobranca>},
    {u"ValorAbatimento", dinheiro<Tit, &Tit::setValorAbatimento>},
    {u"ValorDesconto", dinheiro<Tit, &Tit::setValorDesconto>},
    {u"ValorMoraJuros", dinheiro<Tit, &Tit::setValorMoraJuros>},
    {u"ValorIOF", dinheiro<Tit, &Tit::setValorIOF>},
    {u"ValorOutrasDespesas", dinheiro<Tit, &Tit::setValorOutrasDespesas>},
    {u"ValorOutrosCreditos", dinheiro<Tit, &Tit::setValorOutrosCreditos>},
    {u"Instrucoes",
     [](Tit& o, const Valor& v, const Caminho& c) { o.setInstrucoes(lerLinhas(v, c)); }},
    {u"EmissaoBoleto", enumerador<Tit, TEmissaoBoleto, &Tit::setEmissaoBoleto>},
    {u"DescontoAbatimento", dinheiro<Tit, &Tit::setDescontoAbatimento>},
    {u"ValorCobrado", dinheiro<Tit, &Tit::setValorCobrado>},
    {u"Parcela", texto<Tit, &Tit::setParcela>},
    {u"TipoIdentificadorBoleto", inteiro<Tit, &Tit::setTipoIdentificadorBoleto>},
    {u"CobrancaRegistrada", inteiro<Tit, &Tit::setCobrancaRegistrada>},
    {u"DataJuliana", texto<Tit, &Tit::setDataJuliana>},
    {u"ChaveASBACE", texto<Tit, &Tit::setChaveASBACE>},
    {u"GeraObsevacaoPadraoVariaveis", inteiro<Tit, &Tit::setGeraObsevacaoPadraoVariaveis>},
    {u"TipoImpressaoBoleto", inteiro<Tit, &Tit::setTipoImpressaoBoleto>},
    {u"EmissaoQrCode",
     [](Tit& o, const Valor& v, const Caminho& c) {
         lerObjeto(v, c, o.EmissaoQrCode(), kEmissaoQrCode);
     }},
    {u"QRCodePix", [](Tit& o, const Valor& v, const Caminho& c) { lerObjeto(v, c, o.QRCodePix(), kQRCodePix); }},
};


// The root path has no parent, so errors on the title itself start with "título". The title is
// filled in place and not cleared first.
void lerTitulo(const Valor& valor, TboTitulo& titulo) {
    const Caminho raiz;
    lerObjeto(valor, raiz, titulo, kTitulo);
}

} // namespace

// GCC sees a null dereference in the parser's iterators, inlined here, that
// cannot happen: they only walk a document already parsed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
void Valor::acrescentarOrdenados(std::vector<Par>& pares) const {
    // An insertion sort on this slice only: each new pair moves left past greater names and stops
    // at an equal one, so equal names keep their input order. Names compare byte by byte; Nome,
    // Cedente, Nome gives Cedente, Nome, Nome, with the later Nome last.
    const std::size_t base = pares.size();
    const simdjson::dom::object objeto = fRapido.get_object().value_unsafe();
    for (auto [nome, valor] : objeto) {
        pares.push_back({nome, valor});
        for (std::size_t i = pares.size() - 1; i > base && pares[i].nome < pares[i - 1].nome; --i)
            std::swap(pares[i], pares[i - 1]);
    }
}

// Collects the items into a vector first, so paraCadaItem loops over a plain vector.
std::vector<Elemento> Valor::itens() const {
    const simdjson::dom::array lista = fRapido.get_array().value_unsafe();
    return {lista.begin(), lista.end()};
}
#pragma GCC diagnostic pop

// One vector per thread, so readers on different threads never share slices; within a thread, its
// capacity is kept from title to title.
std::vector<Valor::Par>& Valor::paresEmUso() {
    thread_local std::vector<Par> pares;
    return pares;
}

// Returns the document on success; otherwise it throws Error with a one-based line and column for
// the parse offset.
QJsonDocument LerDocumentoJson(const QByteArray& texto) {
    QJsonParseError erro{};
    QJsonDocument documento = QJsonDocument::fromJson(texto, &erro);
    if (erro.error == QJsonParseError::NoError)
        return documento;
    const QByteArray antes = texto.left(erro.offset);
    const qsizetype linha = antes.count('\n') + 1;
    const qsizetype coluna = QString::fromUtf8(antes.mid(antes.lastIndexOf('\n') + 1)).size() + 1;
    throw Error(QStringLiteral("JSON inválido na linha %1, coluna %2: %3")
                    .arg(linha)
                    .arg(coluna)
                    .arg(erro.errorString()));
}

// AValor is borrowed only for the call.
void LerTituloJson(const QJsonValue& AValor, TboTitulo& ATitulo) {
    lerTitulo(Valor(AValor), ATitulo);
}

// Keeps the problem text and the offset as separate fields, besides the message passed to Error.
JsonInvalido::JsonInvalido(const QString& problema, qsizetype deslocamento)
    : Error(problema), fProblema(problema), fDeslocamento(deslocamento) {}

// Keeps the simdjson parser out of the header. One parser serves every call of a reader, and each
// parse replaces its document.
struct LeitorTituloJson::Analisador {
    simdjson::dom::parser rapido;
};

LeitorTituloJson::LeitorTituloJson() : fAnalisador(std::make_unique<Analisador>()) {}

LeitorTituloJson::~LeitorTituloJson() = default;

void LeitorTituloJson::ler(std::string_view texto, TboTitulo& titulo) {
    // false tells simdjson not to copy the text into a padded buffer of its own, so the caller's
    // buffer must be readable for simdjson's padding past its end.
    const auto resultado = fAnalisador->rapido.parse(texto.data(), texto.size(), false);
    if (!resultado.error()) {
        // Views into the parser's document stay valid through lerTitulo; the next call to ler
        // replaces that document.
        lerTitulo(Valor(resultado.value_unsafe()), titulo);
        return;
    }
    // Qt sees the text as an item of a list, as it stands in the input.
    const QByteArray lista = '[' + QByteArray::fromRawData(texto.data(), static_cast<qsizetype>(texto.size())) + ']';
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(lista, &erro);
    // The '[' added in front shifts every offset by one, so the offset reported is one less, with
    // 0 as the floor for an error at the very start.
    if (erro.error != QJsonParseError::NoError)
        throw JsonInvalido(erro.errorString(), std::max<qsizetype>(erro.offset - 1, 0));
    // When Qt accepts text that simdjson refused, the title is read from Qt's value; the temporary
    // from first() lives until lerTitulo returns.
    lerTitulo(Valor(documento.array().first()), titulo);
}
