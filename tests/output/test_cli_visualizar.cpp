/*
 * Runs the boleto command-line program as a child process on JSON files of titles and checks what
 * it writes with the pdfinfo and pdftotext tools. It then drives the on-screen preview and the
 * print path in-process. Each CLI run yields an exit status and both output streams. A failing run
 * must exit 1, explain itself on stderr and write nothing.
 */
#include "TituloDeTeste.h"

#include "boleto/output/SaidaBoleto.h"
#include "common/Errors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Execucao {
    int status;
    QString saida;
    QString erro;
};

// Waits at most 60000 ms; the streams are read only after the wait and decoded as UTF-8.
Execucao boleto(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(QUINTREL_BOLETO_CLI), argumentos);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Writes a two-title array to titulos.json in pasta and returns its path; the first title's nosso
// número is 11, the second's is nossoNumero2.
QString titulosJson(const QDir& pasta, const QByteArray& nossoNumero2)
{
    const QString caminho = pasta.filePath(u"titulos.json"_s);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    const QByteArray titulo =
        R"({"NossoNumero": "%1", "NumeroDocumento": "D%1", "Carteira": "109", "DataVencimento": "2027-01-10",
            "ValorDocumento": "10.00", "Sacado": {"Nome": "Maria"},
            "Cedente": {"Nome": "Quintrel", "CodigoCedente": "5", "ContaBancaria": {"Banco": {"Codigo": "341"},
            "CodigoAgencia": "1234", "NumeroConta": "56789"}}})";
    // "%1" is replaced in NossoNumero and in NumeroDocumento alike, so "22" gives titles 11/D11
    // and 22/D22.
    f.write("[" + QByteArray(titulo).replace("%1", "11") + "," + QByteArray(titulo).replace("%1", nossoNumero2) + "]");
    return caminho;
}

} // namespace

TEST(LinhaDeComando, PdfUmArquivoOuUmPorTituloEPng)
{
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    const QString json = titulosJson(dir, "22");

    const auto juntos = boleto({u"pdf"_s, u"--saida"_s, dir.filePath(u"todos.pdf"_s), json});
    ASSERT_EQ(juntos.status, 0) << qPrintable(juntos.erro);
    QProcess info;
    info.start(u"pdfinfo"_s, {dir.filePath(u"todos.pdf"_s)});
    info.waitForFinished();
    // pdfinfo pads the label with spaces; two pages means one page per title.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(u"Pages:           2"_s));

    const auto separados = boleto({u"pdf"_s, u"--um-por-titulo"_s, u"--pasta"_s, pasta.path(), json});
    ASSERT_EQ(separados.status, 0) << qPrintable(separados.erro);
    // Each file name starts from nosso número and document, Tit11D11 and Tit22D22, followed by
    // anything.
    EXPECT_EQ(dir.entryList({u"Tit11D11*.pdf"_s, u"Tit22D22*.pdf"_s}, QDir::Files).size(), 2);

    const auto png = boleto({u"png"_s, u"--saida"_s, dir.filePath(u"b.png"_s), json});
    ASSERT_EQ(png.status, 0) << qPrintable(png.erro);
    // The second title's image gets the -2 suffix; 794 by 1123 pixels is A4 at 96 dpi, 210 mm and
    // 297 mm times 96/25.4, rounded.
    EXPECT_EQ(QImage(dir.filePath(u"b-2.png"_s)).size(), QSize(794, 1123));

    QTemporaryDir outra;
    // Both titles now have nosso número 11 and document D11, so they would share one name; the run
    // fails before writing any file.
    const auto repetido = boleto({u"pdf"_s, u"--um-por-titulo"_s, u"--pasta"_s, outra.path(),
                                  titulosJson(dir, "11")});
    EXPECT_EQ(repetido.status, 1);
    EXPECT_TRUE(repetido.erro.contains(u"títulos 1 e 2 dariam o mesmo arquivo"_s)) << qPrintable(repetido.erro);
    EXPECT_TRUE(QDir(outra.path()).isEmpty()) << "nothing written when a name repeats";

    // Title 2 has nosso número 0; the run fails and leaves no f.pdf, even though title 1 was
    // valid.
    const auto falha = boleto({u"pdf"_s, u"--saida"_s, dir.filePath(u"f.pdf"_s), titulosJson(dir, "0")});
    EXPECT_EQ(falha.status, 1);
    EXPECT_TRUE(falha.erro.contains(u"título 2: Nosso Número em branco ou Inválido (0)!"_s)) << qPrintable(falha.erro);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"f.pdf"_s)));
}

TEST(LinhaDeComando, PdfComCnpjAlfanumerico)
{
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    QFile json(dir.filePath(u"titulo.json"_s));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    // The payer's CNPJ is lower-case and punctuated and the guarantor's is bare; both must print
    // upper-case under the CNPJ mask.
    json.write(R"({"NossoNumero": "11", "Carteira": "109", "DataVencimento": "2027-01-10", "ValorDocumento": "10.00",
        "Sacado": {"Nome": "Empresa Nova", "TipoInscricao": "tiPessoaJuridica", "NumeroCPFCGC": "12.abc.345/01de-35"},
        "SacadoAvalista": {"Nome": "Avalista", "NumeroCPFCGC": "A1B2C3D4E5F668"},
        "Cedente": {"Nome": "Quintrel", "CodigoCedente": "5", "ContaBancaria": {"Banco": {"Codigo": "341"},
        "CodigoAgencia": "1234", "NumeroConta": "56789"}}})");
    json.close();
    const QString pdf = dir.filePath(u"b.pdf"_s);
    const auto gerado = boleto({u"pdf"_s, u"--saida"_s, pdf, json.fileName()});
    ASSERT_EQ(gerado.status, 0) << qPrintable(gerado.erro);

    QProcess texto;
    texto.start(u"pdftotext"_s, {pdf, u"-"_s});
    texto.waitForFinished();
    const QString pagina = QString::fromUtf8(texto.readAllStandardOutput());
    // The Recibo do Pagador and the Ficha de Compensação.
    EXPECT_EQ(pagina.count(u"CNPJ: 12.ABC.345/01DE-35"_s), 2) << qPrintable(pagina);
    EXPECT_EQ(pagina.count(u"CNPJ: A1.B2C.3D4/E5F6-68"_s), 2) << qPrintable(pagina);
}

TEST(Visualizar, JanelaDeVisualizacaoComOTituloDoRelatorio)
{
    auto titulo = tituloDeTeste();
    auto form = FormularioPreenchido(*titulo);
    QString janela;
    // Polls until the window is up, so a slow start cannot leave it open.
    QTimer fechar;
    // The timer fires inside the preview's modal loop; each tick closes the dialog once it is the
    // active modal widget and keeps its title.
    QObject::connect(&fechar, &QTimer::timeout, [&janela] {
        if (auto* dialogo = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            janela = dialogo->windowTitle();
            dialogo->close();
        }
    });
    fechar.start(100);
    // Blocks until the dialog is closed.
    VisualizarFormulario(*form);
    fechar.stop();
    EXPECT_EQ(janela, form->TituloRelatorio());
}

TEST(Imprimir, SemImpressoraInstaladaAvisa)
{
    // On a machine with printers Imprimir would print a real page, so the test runs only without
    // any.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    auto titulo = tituloDeTeste();
    try {
        Imprimir(*titulo);
        ADD_FAILURE() << "printed without a printer";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), u"Nenhuma impressora instalada"_s);
    }
}
