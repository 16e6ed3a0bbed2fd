// quintrel-boleto codigo-barras, run as a separate process.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Execucao {
    int status;
    QByteArray saida;
    QByteArray erros;
};

// Starts the binary named by the QUINTREL_BOLETO_CLI macro, always with the codigo-barras
// subcommand, and writes entrada to its stdin. It closes stdin even when entrada is empty, so the
// program sees end of input. The wait is at most 30 seconds, then the exit code and both streams
// are collected.
Execucao executar(const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess processo;
    processo.start(QStringLiteral(QUINTREL_BOLETO_CLI),
                   QStringList{u"codigo-barras"_s} + argumentos);
    processo.write(entrada);
    processo.closeWriteChannel();
    processo.waitForFinished(30000);
    return {processo.exitCode(), processo.readAllStandardOutput(), processo.readAllStandardError()};
}

// One Itaú title with the same data as the 341 worked example, plus due date and amount. Its
// UsoBanco of a single space comes back as an empty string.
const QByteArray kTituloItau = R"({
    "NossoNumero": "12345678", "Carteira": "109", "DataVencimento": "2025-03-01",
    "ValorDocumento": 123.45,
    "Cedente": {"CodigoCedente": "12345", "DigitoCodigoCedente": "6",
                "ContaBancaria": {"Banco": {"Codigo": "341"}, "CodigoAgencia": "1234",
                                  "NumeroConta": "56789", "UsoBanco": " "}}
})";

} // namespace

TEST(CliCodigoBarras, ArquivoComListaDeTitulos) {
    QTemporaryFile arquivo;
    ASSERT_TRUE(arquivo.open());
    // The second title asks for bank 999, which has no rules. The run must still print the first
    // title's result, report the second as its own error object, and exit with status 1.
    arquivo.write("[" + kTituloItau +
                  R"(, {"Cedente": {"ContaBancaria": {"Banco": {"Codigo": "999"}}}}])");
    arquivo.close();

    const Execucao r = executar({arquivo.fileName()});
    EXPECT_EQ(r.status, 1) << r.erros.toStdString();
    const QJsonArray saidas = QJsonDocument::fromJson(r.saida).array();
    ASSERT_EQ(saidas.size(), 2) << r.saida.toStdString();
    const QJsonObject esperado{
        {u"DigitoNossoNumero"_s, u"4"_s},
        {u"CampoLivre"_s, u"1091234567841234567897000"_s},
        {u"CodigoBarra"_s, u"34191100700000123451091234567841234567897000"_s},
        {u"LinhaDigitavel"_s, u"34191.09123 34567.841233 45678.970000 1 10070000012345"_s},
        {u"NomeBanco"_s, u"Banco Itaú S.A."_s},
        {u"DigitoBanco"_s, u"7"_s},
        {u"AgenciaCodigoCedente"_s, u"1234/12345-6"_s},
        {u"NossoNumero"_s, u"109/12345678-4"_s},
        {u"Carteira"_s, u"109"_s},
        {u"EspecieDocumento"_s, u"DM"_s},
        {u"UsoBanco"_s, u""_s},
    };
    EXPECT_EQ(saidas[0].toObject(), esperado);
    EXPECT_EQ(saidas[1].toObject(),
              (QJsonObject{{u"erro"_s, u"Os boletos para o banco 999 não estão disponíveis"_s}}));
}

TEST(CliCodigoBarras, EntradaPadraoComUmTitulo) {
    const Execucao r = executar({}, kTituloItau);
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.saida).object().value(u"CodigoBarra"_s).toString(),
              u"34191100700000123451091234567841234567897000"_s);
}

TEST(CliCodigoBarras, JsonInvalidoDizOnde) {
    // The argument - makes the program read stdin. The missing value sits on the second input
    // line, and the message must name that line. Status 2 with empty stdout marks unreadable
    // input, unlike the per-title errors of status 1.
    const Execucao r = executar({u"-"_s}, "[\n {\"Carteira\": }\n]");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.saida.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(r.erros).contains(u"JSON inválido na linha 2"_s))
        << r.erros.toStdString();

    // A path that does not exist also ends with status 2.
    const Execucao semArquivo = executar({u"/nao/existe.json"_s});
    EXPECT_EQ(semArquivo.status, 2);
}
