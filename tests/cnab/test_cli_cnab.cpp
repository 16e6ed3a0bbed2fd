// quintrel-boleto remessa, retorno and relatorio, run as separate processes.
#include "CnabTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// The exit code and both output streams of one run of the tool.
struct Execucao {
    int status;
    QByteArray saida;
    QByteArray erros;
};

// Starts the program built in as QUINTREL_BOLETO_CLI and writes `entrada` to its stdin. It closes
// stdin so a command reading it sees end of input, and waits at most 30 seconds before collecting
// the results.
Execucao executar(const QStringList& argumentos, const QByteArray& entrada = {}) {
    QProcess processo;
    processo.start(QStringLiteral(QUINTREL_BOLETO_CLI), argumentos);
    processo.write(entrada);
    processo.closeWriteChannel();
    processo.waitForFinished(30000);
    return {processo.exitCode(), processo.readAllStandardOutput(), processo.readAllStandardError()};
}

// A short title in JSON in which only the bank code of the cedente's account varies.
QByteArray tituloJson(const char* banco) {
    return QByteArray(R"({"NossoNumero": "12345678", "Carteira": "109", "SeuNumero": "NF-1",
        "DataVencimento": "2026-12-31", "ValorDocumento": "1234.50",
        "Cedente": {"Nome": "Empresa", "ContaBancaria": {"Banco": {"Codigo": ")") +
           banco + R"("}, "CodigoAgencia": "1234", "NumeroConta": "56789"}},
        "Sacado": {"Nome": "Fulano", "Endereco": {"CEP": "12345678"}}})";
}

// A 400-column return of bank 341 with a header, one detail and a trailer. The header has date
// 131226 at column 95 and file number 00003 at 109. The detail has occurrence 06 at 109, the value
// 1234.50 in cents at 153, 2.50 at 176 and the date 151226 at 296.
QByteArray retorno341() {
    return comCrLf({Registro(400)
                        .em(1, u"02RETORNO01COBRANCA"_s)
                        .em(47, u"EMPRESA"_s)
                        .em(77, u"341"_s)
                        .em(95, u"131226"_s)
                        .em(109, u"00003"_s),
                    Registro(400)
                        .em(1, u"102"_s)
                        .em(63, u"12345678"_s)
                        .em(109, u"06"_s)
                        .em(153, u"0000000123450"_s)
                        .em(176, u"0000000000250"_s)
                        .em(215, u"0000000000000"_s)
                        .em(228, u"0000000000000"_s)
                        .em(241, u"0000000000000"_s)
                        .em(267, u"0000000000000"_s)
                        .em(280, u"0000000000000"_s)
                        .em(296, u"151226"_s)
                        .em(325, u"FULANO"_s),
                    Registro(400).em(1, u"9"_s)});
}

} // namespace

// Two titles give four lines of 402 bytes: header, two details and trailer. --data 2026-12-13
// appears as 131226 at bytes 94 to 99. The first detail holds 1234.50 in cents from its column
// 127.
TEST(CliCnab, RemessaDeTitulosJson) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"CB.REM"_s);
    const Execucao ok =
        executar({u"remessa"_s, u"--saida"_s, arquivo, u"--data"_s, u"2026-12-13"_s},
                 '[' + tituloJson("341") + ',' + tituloJson("341") + ']');
    EXPECT_EQ(ok.status, 0) << ok.erros.toStdString();
    const QByteArray conteudo = bytes(arquivo);
    ASSERT_EQ(conteudo.size(), 4 * 402);
    EXPECT_EQ(conteudo.mid(94, 6), "131226");
    EXPECT_EQ(conteudo.mid(402 + 126, 13), "0000000123450");

    const QString outro = pasta.filePath(u"OUTRO.REM"_s);
    // Banks 237 and 001 both exit with status 1 and create no output file, and the message for 001
    // names that bank. Layout 300 is refused with status 2.
    const Execucao bradesco = executar({u"remessa"_s, u"--saida"_s, outro}, tituloJson("237"));
    EXPECT_EQ(bradesco.status, 1);
    const Execucao bb = executar({u"remessa"_s, u"--saida"_s, outro}, tituloJson("001"));
    EXPECT_EQ(bb.status, 1);
    EXPECT_TRUE(QString::fromUtf8(bb.erros).contains(
        u"Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA"_s));
    EXPECT_FALSE(QFileInfo::exists(outro));
    EXPECT_EQ(executar({u"remessa"_s, u"--layout"_s, u"300"_s, u"--saida"_s, outro}).status, 2);
}

// The masked, lower-case CNPJ is written with the punctuation removed and the letters upper-cased,
// after "02", from column 2 of the first detail. The report shows it upper-cased but keeps the
// mask.
TEST(CliCnab, CnpjAlfanumericoNaRemessaENoRelatorio) {
    QByteArray titulo = tituloJson("341");
    titulo.replace(R"("Nome": "Empresa",)",
                   R"("Nome": "Empresa", "TipoInscricao": "tiPessoaJuridica", "NumeroCPFCGC": "12.abc.345/01de-35",)");
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"CB.REM"_s);
    const Execucao remessa = executar({u"remessa"_s, u"--saida"_s, arquivo}, titulo);
    ASSERT_EQ(remessa.status, 0) << remessa.erros.toStdString();
    EXPECT_EQ(bytes(arquivo).mid(402 + 1, 16), "0212ABC34501DE35");

    // "-" makes relatorio read the collection from stdin.
    const Execucao relatorio = executar({u"relatorio"_s, u"-"_s}, titulo);
    ASSERT_EQ(relatorio.status, 0) << relatorio.erros.toStdString();
    EXPECT_TRUE(QString::fromUtf8(relatorio.saida)
                    .contains(u" Nome / CNPJ     : Empresa / 12.ABC.345/01DE-35\n"_s));
}

// retorno prints the collection as JSON. File number 00003 becomes 3, header date 131226 becomes
// 2026-12-13, and occurrence 06 becomes toRetornoLiquidado.
TEST(CliCnab, RetornoEmJsonERelatorio) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"CB.RET"_s);
    gravar(arquivo, retorno341());
    const Execucao retorno = executar({u"retorno"_s, arquivo});
    ASSERT_EQ(retorno.status, 0) << retorno.erros.toStdString();
    const QJsonObject colecao = QJsonDocument::fromJson(retorno.saida).object();
    EXPECT_EQ(colecao.value(u"LayoutArquivo").toString(), u"laCNAB400"_s);
    EXPECT_EQ(colecao.value(u"DataArquivo").toString(), u"2026-12-13"_s);
    EXPECT_EQ(colecao.value(u"NumeroArquivo").toInt(), 3);
    const QJsonArray titulos = colecao.value(u"Titulos").toArray();
    ASSERT_EQ(titulos.size(), 1);
    const QJsonObject titulo = titulos[0].toObject();
    EXPECT_EQ(titulo.value(u"TipoOcorrencia").toString(), u"toRetornoLiquidado"_s);
    EXPECT_EQ(titulo.value(u"ValorDocumento").toString(), u"1234.50"_s);
    EXPECT_EQ(titulo.value(u"DataCredito").toString(), u"2026-12-15"_s);

    const Execucao doArquivo = executar({u"relatorio"_s, u"--retorno"_s, arquivo});
    ASSERT_EQ(doArquivo.status, 0) << doArquivo.erros.toStdString();
    const QString relatorio = QString::fromUtf8(doArquivo.saida);
    EXPECT_TRUE(relatorio.contains(u"Tipo ocorrência  : O título foi liquidado\n"_s));
    // 1.232,00 equals the 1234.50 value less the 2.50 placed at column 176, written with Brazilian
    // separators.
    EXPECT_TRUE(relatorio.contains(u"Valor do crédito : 1.232,00\n"_s));

    // The collection read back from the JSON gives the same report but the file name.
    const Execucao doJson = executar({u"relatorio"_s, u"-"_s}, retorno.saida);
    ASSERT_EQ(doJson.status, 0) << doJson.erros.toStdString();
    // The file name is on the third line, index 2, which is removed from both reports before they
    // are compared.
    const auto semNome = [](const QByteArray& texto) {
        QStringList linhas = QString::fromUtf8(texto).split(u'\n');
        linhas.removeAt(2);
        return linhas;
    };
    EXPECT_EQ(semNome(doJson.saida), semNome(doArquivo.saida));

    // A missing input file gives status 1 and a "not found" message on stderr.
    const Execucao ausente = executar({u"retorno"_s, pasta.filePath(u"nada.ret"_s)});
    EXPECT_EQ(ausente.status, 1);
    EXPECT_TRUE(QString::fromUtf8(ausente.erros).contains(u"não foi localizado"_s));
}
