// The command line of quintrel-boleto: help on the program and on every
// command, usage errors in one line with status 2, -o for --saida, output
// files whole or not at all, nothing on standard error when a command works,
// and the printed boletos made on every core in the order of the input.
#include "Programa.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace programa;

namespace {

// These are all the subcommands. The program help must show each one after two spaces and before a
// space, and the usage errors of these commands carry the command name in their prefix.
const QStringList kComandos = {u"codigo-barras"_s, u"brcode"_s, u"pdf"_s,     u"pix"_s,
                               u"png"_s,           u"remessa"_s, u"retorno"_s, u"relatorio"_s};

// Returns the file's bytes, or an empty array when the file cannot be opened, so a missing output
// file differs from any non-empty expected content.
QByteArray conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

void gravar(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(bytes);
}

// Extracts the text of a PDF with the external pdftotext tool, which writes to standard output
// because of the "-" argument. The tool must be on PATH.
QString pdfEmTexto(const QString& caminho) {
    QProcess texto;
    texto.start(u"pdftotext"_s, {caminho, u"-"_s});
    texto.waitForFinished();
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// `quantos` titles of bank 341, numbered from 11 on.
QByteArray titulos(int quantos) {
    QJsonArray lista;
    for (int i = 0; i < quantos; ++i) {
        // Numbers start at 11, so the first title is NossoNumero "11" with NumeroDocumento "D11",
        // and each title can be matched to its own file name and payer name.
        const QString n = QString::number(11 + i);
        lista.append(QJsonObject{
            {u"NossoNumero"_s, n},
            {u"NumeroDocumento"_s, u"D"_s + n},
            {u"Carteira"_s, u"109"_s},
            {u"DataVencimento"_s, u"2027-01-10"_s},
            {u"ValorDocumento"_s, u"10.00"_s},
            {u"Sacado"_s, QJsonObject{{u"Nome"_s, u"Maria "_s + n}}},
            {u"Cedente"_s, QJsonObject{{u"Nome"_s, u"Quintrel"_s},
                                      {u"CodigoCedente"_s, u"5"_s},
                                      {u"ContaBancaria"_s,
                                       QJsonObject{{u"Banco"_s, QJsonObject{{u"Codigo"_s, u"341"_s}}},
                                                   {u"CodigoAgencia"_s, u"1234"_s},
                                                   {u"NumeroConta"_s, u"56789"_s}}}}}});
    }
    return QJsonDocument(lista).toJson();
}

// A usage error has status 2, nothing on standard output, and exactly one line on standard error
// that ends in a newline and begins with the given prefix.
void esperarErroDeUso(const Execucao& r, const QString& prefixo) {
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.saida.isEmpty());
    EXPECT_EQ(r.erros.count('\n'), 1) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith('\n'));
    EXPECT_TRUE(QString::fromUtf8(r.erros).startsWith(prefixo)) << r.erros.toStdString();
}

} // namespace

TEST(Convencoes, AjudaNoProgramaEEmCadaComando) {
    // All three spellings of the help request must print the program help, which lists every
    // command, and must print nothing on standard error.
    for (const QString& pedido : {u"--help"_s, u"-h"_s, u"ajuda"_s}) {
        const Execucao r = executar({pedido});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.erros.isEmpty());
        for (const QString& comando : kComandos)
            EXPECT_TRUE(QString::fromUtf8(r.saida).contains(u"  "_s + comando + u' ')) << comando.toStdString();
    }
    EXPECT_TRUE(executar({u"--version"_s}).saida.startsWith("quintrel-boleto "));
    for (const QString& comando : kComandos) {
        for (const QString& pedido : {u"--help"_s, u"-h"_s}) {
            SCOPED_TRACE((comando + u' ' + pedido).toStdString());
            // Each command's own help starts with its usage line, for example "uso:
            // quintrel-boleto pdf ", and lists the -h, --help option.
            const Execucao r = executar({comando, pedido});
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.erros.isEmpty());
            EXPECT_TRUE(r.saida.startsWith("uso: quintrel-boleto " + comando.toUtf8() + ' '));
            EXPECT_TRUE(r.saida.contains("-h, --help"));
        }
    }
}

TEST(Convencoes, ErrosDeUsoNumaLinha) {
    const QStringList casos[] = {
        {},
        {u"xyz"_s},
        {u"--xyz"_s},
        {u"codigo-barras"_s, u"--nada"_s},
        {u"codigo-barras"_s, u"a.json"_s, u"b.json"_s},
        {u"retorno"_s},
        {u"remessa"_s, u"titulo-341.json"_s},
        {u"remessa"_s, u"-o"_s, u"x.rem"_s, u"--layout"_s, u"300"_s},
        {u"remessa"_s, u"-o"_s, u"x.rem"_s, u"--data"_s, u"13/12/2026"_s},
        {u"remessa"_s, u"-o"_s, u"x.rem"_s, u"--numero"_s, u"um"_s},
        {u"relatorio"_s, u"--retorno"_s, u"retorno341.ret"_s, u"titulo-341.json"_s},
        {u"pdf"_s, u"--pasta"_s},
        {u"png"_s, u"--ficha=1"_s},
        {u"pix"_s, u"pagar"_s},
        {u"pix"_s, u"consultar"_s, u"--pdf"_s, u"x.pdf"_s},
        {u"brcode"_s},
        {u"brcode"_s, u"qualquer"_s},
        {u"brcode"_s, u"estatico"_s, u"--url"_s, u"http://x"_s},
        {u"brcode"_s, u"estatico"_s, u"--nome"_s, u"N"_s, u"--valor"_s, u"abc"_s},
    };
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        // When the first word is a known command, the error is prefixed "quintrel-boleto
        // <command>:". An empty command line, an unknown word or an unknown option gets the bare
        // prefix. For example, {"xyz"} expects "quintrel-boleto:" and {"retorno"} expects
        // "quintrel-boleto retorno:".
        const bool doComando = !argumentos.isEmpty() && kComandos.contains(argumentos[0]);
        esperarErroDeUso(executar(argumentos), doComando ? u"quintrel-boleto "_s + argumentos[0] + u':'
                                                         : u"quintrel-boleto:"_s);
    }
}

// -o is --saida; the file appears whole, and an input that fails leaves an
// existing file as it was.
TEST(Convencoes, SaidaEmArquivoInteiroOuNada) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"barras.json"_s);
    const Execucao r = executar({u"codigo-barras"_s, u"-o"_s, arquivo, u"titulo-341.json"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.saida.isEmpty());
    // The file written with -o must equal, byte for byte, what the same command prints to standard
    // output.
    EXPECT_EQ(conteudo(arquivo), executar({u"codigo-barras"_s, u"titulo-341.json"_s}).saida);

    gravar(arquivo, "antes");
    // Invalid JSON on standard input is a usage error with status 2. The planted content "antes"
    // must survive, and the folder must still hold only that one file, hidden files included, so
    // no temporary file is left behind.
    const Execucao invalido = executar({u"codigo-barras"_s, u"--saida"_s, arquivo}, "[{}, {\"a\": }]");
    EXPECT_EQ(invalido.status, 2);
    EXPECT_EQ(conteudo(arquivo), "antes");
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);

    // An output path in a folder that doesn't exist is a run-time failure with status 1, not a
    // usage error. It is still told in a single line.
    const Execucao semPasta =
        executar({u"retorno"_s, u"-o"_s, pasta.filePath(u"nao/existe.json"_s), u"retorno341.ret"_s});
    EXPECT_EQ(semPasta.status, 1);
    EXPECT_EQ(semPasta.erros.count('\n'), 1) << semPasta.erros.toStdString();
}

// Under cron, systemd and containers XDG_RUNTIME_DIR is often unset; a
// command that works still says nothing on standard error.
TEST(Convencoes, NadaNaSaidaDeErrosQuandoDaCerto) {
    QTemporaryDir pasta;
    const QStringList casos[] = {
        {u"codigo-barras"_s, u"titulo-341.json"_s},
        {u"relatorio"_s, u"--retorno"_s, u"retorno341.ret"_s},
        {u"pdf"_s, u"-o"_s, pasta.filePath(u"b.pdf"_s), u"titulo-341.json"_s},
        {u"png"_s, u"-o"_s, pasta.filePath(u"b.png"_s), u"titulo-341.json"_s},
        {u"pdf"_s, u"--um-por-titulo"_s, u"--pasta"_s, pasta.path(), u"titulo-341.json"_s},
    };
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(u' ').toStdString());
        // Both variables are removed from the child's environment. PDF and PNG output must then
        // work without either one and without writing warnings.
        const Execucao r = executar(argumentos, {}, {u"XDG_RUNTIME_DIR"_s, u"QT_QPA_PLATFORM"_s});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.erros, QByteArray());
    }
}

// Boletos made in parallel land in the files of their own titles, listed in
// the order of the input; without a terminal no progress is shown.
TEST(Convencoes, BoletosEmParaleloNaOrdemDaEntrada) {
    constexpr int kTitulos = 9;
    QTemporaryDir pasta;
    const QString entrada = pasta.filePath(u"titulos.json"_s);
    gravar(entrada, titulos(kTitulos));

    // With --um-por-titulo the nine titles give one PDF each, and standard output lists their
    // paths one per line, in input order.
    const Execucao pdfs = executar({u"pdf"_s, u"--um-por-titulo"_s, u"--pasta"_s, pasta.path(), entrada});
    ASSERT_EQ(pdfs.status, 0) << pdfs.erros.toStdString();
    EXPECT_TRUE(pdfs.erros.isEmpty());
    const QStringList caminhos = QString::fromUtf8(pdfs.saida).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(caminhos.size(), kTitulos);
    for (int i = 0; i < kTitulos; ++i) {
        const QString n = QString::number(11 + i);
        // The file name begins with "Tit", the NossoNumero, "D" and the NumeroDocumento, e.g.
        // "Tit11D11" for the first title. Its text carries the payer name in capitals.
        EXPECT_TRUE(QFileInfo(caminhos[i]).fileName().startsWith(u"Tit"_s + n + u"D"_s + n));
        EXPECT_TRUE(pdfEmTexto(caminhos[i]).contains(u"MARIA "_s + n)) << caminhos[i].toStdString();
    }

    // One -o name for several titles gives numbered files b-1.png to b-9.png, listed in input
    // order.
    const Execucao pngs = executar({u"png"_s, u"-o"_s, pasta.filePath(u"b.png"_s), entrada});
    ASSERT_EQ(pngs.status, 0) << pngs.erros.toStdString();
    QStringList esperados;
    for (int i = 1; i <= kTitulos; ++i)
        esperados.append(pasta.filePath(u"b-%1.png"_s.arg(i)));
    EXPECT_EQ(QString::fromUtf8(pngs.saida).split(u'\n', Qt::SkipEmptyParts), esperados);
    // Each image is the one its title gives on its own.
    for (int i : {1, kTitulos}) {
        // Titles 1 and 9 are rendered again on their own, each sent as a single object on standard
        // input. Equal bytes show that the parallel run put each image in its own title's file.
        const QJsonArray lista = QJsonDocument::fromJson(titulos(kTitulos)).array();
        const QString so = pasta.filePath(u"so.png"_s);
        executar({u"png"_s, u"-o"_s, so}, QJsonDocument(lista[i - 1].toObject()).toJson());
        EXPECT_EQ(conteudo(so), conteudo(esperados[i - 1])) << i;
    }
}
