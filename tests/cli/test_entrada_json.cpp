// The title input read value by value, against Qt's reading of the whole
// document as the commands did it before: the same titles, the same errors,
// the same line and column.
#include "boleto/TituloJson.h"
#include "cli/EntradaTitulos.h"
#include "pix/QStringPrinter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The properties the cases below set, as text: enough to tell two readings
// of a title apart.
using Campo = std::function<QString(const TboTitulo&)>;
const Campo kCampos[] = {
    [](const TboTitulo& t) { return t.SeuNumero(); },
    [](const TboTitulo& t) { return t.NossoNumero(); },
    [](const TboTitulo& t) { return t.Carteira(); },
    [](const TboTitulo& t) { return QString::number(t.ValorDocumento().raw()); },
    [](const TboTitulo& t) { return QString::number(t.DataVencimento()); },
    [](const TboTitulo& t) { return nomeEnumerador(t.EspecieDocumento()); },
    [](const TboTitulo& t) { return t.Instrucoes().join(u'|'); },
    [](const TboTitulo& t) { return t.Cedente().Nome(); },
    [](const TboTitulo& t) { return QString::number(t.Cedente().Cedente7posicoes()); },
    [](const TboTitulo& t) { return t.Cedente().ContaBancaria().Banco().Codigo(); },
    [](const TboTitulo& t) { return t.Sacado().Endereco().Rua(); },
    [](const TboTitulo& t) { return QString::number(t.EmissaoQrCode().Gerar); },
    [](const TboTitulo& t) { return QString::number(t.EmissaoQrCode().ValorOriginal, 'g', 17); },
    [](const TboTitulo& t) { return QString::number(t.TipoImpressaoBoleto()); },
};

QString resumo(const TboTitulo& titulo) {
    QStringList valores;
    for (const Campo& campo : kCampos)
        valores.append(campo(titulo));
    return valores.join(u'\x1f');
}

// What a reading gives: each title's properties or its error, in order, and
// the error that stopped the reading.
struct Leitura {
    QStringList titulos;
    QString erro;
    bool operator==(const Leitura&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Leitura& l) {
    return os << "erro [" << l.erro.toStdString() << "] títulos [" << l.titulos.join(u"\n").toStdString()
              << "]";
}

// How the commands take the titles: one at a time, or in runs read on other
// threads. Small runs here, so that their ends fall everywhere.
enum class Modo { UmAUm, EmLotes };

void lerTitulos(EntradaTitulos& entrada, Modo modo, Leitura& leitura) {
    // Reads one title; false after the last.
    const auto ler = [&](const auto& leitor) {
        TboTitulo titulo;
        try {
            if (!leitor(titulo))
                return false;
            leitura.titulos.append(resumo(titulo));
        } catch (const ErroNoTitulo& e) {
            leitura.titulos.append(u"erro: "_s + e.message());
        }
        return true;
    };
    if (modo == Modo::UmAUm) {
        while (ler([&](TboTitulo& titulo) { return entrada.proximo(titulo); })) {
        }
        return;
    }
    while (const auto lote = entrada.proximoLote(4096, 5))
        for (std::size_t i = 0; i < lote->titulos.size(); ++i)
            ler([&](TboTitulo& titulo) {
                lote->ler(i, titulo);
                return true;
            });
}

Leitura emFluxo(const QByteArray& texto, ElementosJson::Opcoes opcoes = {}, Modo modo = Modo::UmAUm) {
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(u"entrada.json"_s));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size())
        return {{}, u"não gravou a entrada"_s};
    arquivo.close();
    Leitura leitura;
    try {
        EntradaTitulos entrada(arquivo.fileName(), opcoes);
        lerTitulos(entrada, modo, leitura);
    } catch (const ErroDeEntrada& e) {
        leitura.erro = e.message();
    }
    return leitura;
}

// The titles of a list or of a single object, as the commands read them
// before: the whole document with Qt, then each title.
Leitura inteiro(const QByteArray& texto) {
    Leitura leitura;
    QJsonDocument documento;
    try {
        documento = LerDocumentoJson(texto);
    } catch (const Error& e) {
        leitura.erro = e.message();
        return leitura;
    }
    const QJsonArray lista = documento.isArray() ? documento.array() : QJsonArray{documento.object()};
    for (const QJsonValue valor : lista) {
        TboTitulo titulo;
        try {
            LerTituloJson(valor, titulo);
            leitura.titulos.append(resumo(titulo));
        } catch (const Error& e) {
            leitura.titulos.append(u"erro: "_s + e.message());
        }
    }
    return leitura;
}

// Inputs whose reading a single mistake in the reader would change: the
// shapes, every kind of syntax error and where it stands, what Qt takes
// that stricter parsers refuse, and the property rules.
const QByteArray kEntradas[] = {
    // Shapes.
    R"([{"SeuNumero": "1"}, {"SeuNumero": "2"}])",
    "[]",
    "  [\r\n ]\r\n",
    R"({"SeuNumero": "só"})",
    R"([{"SeuNumero": "a]b}c\"[{"}, [1, {"x": []}], "texto", 7, null])",
    // Syntax errors, and where Qt sees them.
    "[\n {\"Carteira\": }\n]",
    "[1,]",
    R"([{"a":1} {"b":2}])",
    R"([{"NossoNumero":"1"})",
    R"([{"NossoNumero":"1")",
    R"({"a":1} x)",
    "",
    "   \n  ",
    R"("x")",
    R"([{"Carteira": "é"}, {"Carteira": tru}])",
    "[,1]",
    "[1,,2]",
    R"([{"a":1}] ])",
    R"({"Carteira":"1",})",
    R"([{"Carteira": 1e400}])",
    "[{\"SeuNumero\": \"\xff\"}]",
    "[{\"SeuNumero\": \"1\"},\n{\"SeuNumero\": \"2\"\n",
    R"([{"SeuNumero": "1"}] [)",
    // What Qt takes: raw control characters, unknown escapes, lone surrogates.
    "[{\"SeuNumero\": \"a\tb\x01\"}]",
    R"([{"SeuNumero": "x\y"}])",
    R"([{"SeuNumero": "\ud800", "NossoNumero": "\u00e9\ud83d\ude00"}])",
    // Properties: their order, repeated names, kinds of value.
    R"([{"Zeta": 1, "Alfa": 2}, {"Carteira": 1, "Carteira": "109"}, {"Carteira": "109", "Carteira": 1}])",
    R"([{"ValorDocumento": 1e2}, {"ValorDocumento": "12,5"}, {"ValorDocumento": "1.234,56"}])",
    R"([{"DataVencimento": null}, {"DataVencimento": ""}, {"DataVencimento": "2026-1-5"}, {"DataVencimento": "0000-01-01"}, {"DataVencimento": "2026-02-30"}, {"DataVencimento": 20260101}])",
    R"([{"Instrucoes": ["a", "b"]}, {"Instrucoes": ["a", 1]}, {"Instrucoes": "a"}])",
    R"([{"Sacado": {"Endereco": {"Rua": 1}}}, {"Sacado": {"Endereco": {"Rua": "R", "Andar": 2}}}])",
    R"([{"Cedente": {"Nome": "N", "Cedente7posicoes": true, "ContaBancaria": {"Banco": {"Codigo": 341}}}}])",
    R"([{"Cedente": {"Cedente7posicoes": "sim"}}, {"EspecieDocumento": "edNada"}, {"EspecieDocumento": "edRecibo"}])",
    R"([{"EmissaoQrCode": {"Gerar": 1.5}}, {"EmissaoQrCode": {"Gerar": 1, "ValorOriginal": 123456789012345678901234567890}}])",
    R"([{"TipoImpressaoBoleto": 3000000000}, {"TipoImpressaoBoleto": -2}, {"TipoImpressaoBoleto": 2.0}])",
};

// Read value by value, the titles before a syntax error are read too; the
// error itself is the same.
void esperarComoInteiro(const QByteArray& texto) {
    const Leitura esperada = inteiro(texto);
    for (const Modo modo : {Modo::UmAUm, Modo::EmLotes}) {
        const Leitura lida = emFluxo(texto, {}, modo);
        if (esperada.erro.isEmpty())
            EXPECT_EQ(lida, esperada) << texto.toStdString();
        else
            EXPECT_EQ(lida.erro, esperada.erro) << texto.toStdString();
    }
}

} // namespace

TEST(EntradaJson, LeComoOQtLendoODocumentoInteiro) {
    for (const QByteArray& texto : kEntradas)
        esperarComoInteiro(texto);
}

// Values that straddle the blocks the input is read in, and an error past
// them, whose line and column count everything before.
TEST(EntradaJson, ValoresEntreBlocosDeLeitura) {
    QByteArray texto = "[\n";
    for (int i = 0; i < 2500; ++i)
        texto += R"({"SeuNumero": ")" + QByteArray(900 + i % 7, char('a' + i % 26)) + R"(", "Carteira": "\"[{"},)" + '\n';
    const QByteArray valido = texto + "{}]";
    esperarComoInteiro(valido);
    const QByteArray invalido = texto + "{\"Carteira\": 1,, }]";
    esperarComoInteiro(invalido);
    EXPECT_TRUE(emFluxo(invalido).erro.startsWith(u"JSON inválido na linha 2502,"_s))
        << emFluxo(invalido).erro.toStdString();
    // A quoted quote whose backslash is the last byte of a block, and one
    // whose quote is the first of the next.
    for (const int deslocamento : {0, 1, 2}) {
        const QByteArray aspas = QByteArray(deslocamento, ' ') + R"([{"SeuNumero": ")" +
                                 QByteArray(R"(\"{)").repeated(400000) + R"("}])";
        esperarComoInteiro(aspas);
    }
}

// JSON Lines read as each line on its own, detected or asked for.
TEST(EntradaJson, JsonLinesComoCadaLinha) {
    const QByteArray linhas[] = {R"({"SeuNumero": "1", "Carteira": "109"})", R"({"Zeta": 1})",
                                 R"({"SeuNumero": "3"})"};
    QByteArray texto;
    Leitura esperada;
    for (const QByteArray& linha : linhas) {
        texto += linha + "\r\n\n";
        esperada.titulos += inteiro(linha).titulos;
    }
    EXPECT_EQ(emFluxo(texto), esperada);
    EXPECT_EQ(emFluxo(texto, {true, false}), esperada);
    // With --jsonl a list is one value, and no title.
    EXPECT_EQ(emFluxo("[{}]\n", {true, false}).titulos, QStringList{u"erro: título: esperado um objeto"_s});
    EXPECT_EQ(emFluxo("", {true, false}), Leitura{});
    // A line that is not JSON says where.
    for (const Modo modo : {Modo::UmAUm, Modo::EmLotes})
        EXPECT_EQ(emFluxo(texto + R"({"SeuNumero": })", {}, modo).erro,
                  u"JSON inválido na linha 7, coluna 16: object is missing after a comma"_s);
}

// A collection: its titles are the items of "Titulos", its other properties
// are read wherever they stand, also after a long list; and what is wrong
// in it is reported as Qt reports it for the whole document.
TEST(EntradaJson, ColecaoComCamposAntesEDepoisDosTitulos) {
    QByteArray titulos = "[";
    for (int i = 0; i < 3000; ++i)
        titulos += QByteArray(i ? ", " : "") + R"({"SeuNumero": ")" + QByteArray::number(i) +
                   QByteArray(700, ' ') + R"("})";
    titulos += "]";
    const QByteArray texto = R"({"LayoutArquivo": "laCNAB240", "Titulos": )" + titulos +
                             R"(, "NumeroArquivo": 9, "Outro": {"Titulos": 1}})";
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"colecao.json"_s);
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(texto);
    arquivo.close();

    EntradaTitulos entrada(caminho, {false, true});
    ASSERT_EQ(entrada.forma(), ElementosJson::Forma::Colecao);
    QJsonObject campos = QJsonDocument::fromJson(texto).object();
    const QJsonArray esperados = campos.take(u"Titulos").toArray();
    EXPECT_EQ(entrada.colecao(), campos);
    QStringList lidos;
    for (;;) {
        TboTitulo titulo;
        if (!entrada.proximo(titulo))
            break;
        lidos.append(titulo.SeuNumero());
    }
    ASSERT_EQ(lidos.size(), esperados.size());
    for (qsizetype i = 0; i < lidos.size(); ++i)
        EXPECT_EQ(lidos[i], esperados[i][u"SeuNumero"].toString());

    // Faults past the list come out once its titles are read; one in the
    // list first, as Qt meets it first.
    const QByteArray quebrados[] = {
        R"({"Titulos": [{"SeuNumero": "1"}], "NumeroArquivo": tru})",
        R"({"Titulos": [{"SeuNumero": "1"}] "NumeroArquivo": 1})",
        R"({"Titulos": [{"SeuNumero": "1"}, {"SeuNumero": }], "NumeroArquivo": tru})",
        R"({"Titulos": [{"SeuNumero": "1"}]} x)",
        R"({"Titulos": [{"SeuNumero": "1"})",
        R"({"Titulos": 5, "NumeroArquivo": x})",
        R"({"NumeroArquivo": x, "Titulos": []})",
    };
    for (const QByteArray& quebrado : quebrados) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(quebrado);
        f.close();
        QString erro;
        try {
            EntradaTitulos outra(caminho, {false, true});
            TboTitulo titulo;
            while (outra.proximo(titulo)) {
            }
        } catch (const Error& e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, inteiro(quebrado).erro) << quebrado.toStdString();
    }
}
