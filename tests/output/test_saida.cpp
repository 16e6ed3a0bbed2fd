/*
 * Tests the boleto output stage end to end by running real tools on what it writes. Each test
 * builds a fresh title from tituloDeTeste(), calls GerarPDF or an image function, and checks the
 * result externally. pdfinfo checks the page count and size, pdftoppm renders the page, a local
 * Interleaved 2 of 5 reader decodes one pixel row, and zbarimg reads the QR code. ambienteDeTeste
 * supplies a fixed clock and print and preview handlers that fail the test unless a test replaces
 * them, so file names and side effects are deterministic.
 */
#include "TituloDeTeste.h"

#include "boleto/output/FormulariosBoleto.h"
#include "boleto/output/SaidaBoleto.h"
#include "common/Errors.h"
#include "pix/BRCode.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray executar(const QString& programa, const QStringList& argumentos)
{
    // The result is empty both when the program cannot be started or runs past 30 seconds and when
    // it exits with a non-zero code, so callers cannot tell a missing tool from a failed one.
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

QString pdfinfo(const QString& caminho)
{
    // Returns an empty string when pdfinfo fails, so later contains() checks fail instead of
    // crashing.
    return QString::fromUtf8(executar(u"pdfinfo"_s, {caminho}));
}

// Page 1 of a PDF as a grey image at the given resolution.
QImage renderizar(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    // With -singlefile, pdftoppm writes exactly base + ".png", so the name is known without
    // listing the folder; if rendering fails, the QImage is null and callers check for that.
    const QString base = dir.filePath(u"p"_s);
    executar(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-gray"_s, u"-png"_s, u"-singlefile"_s, pdf, base});
    return QImage(base + u".png"_s).convertToFormat(QImage::Format_Grayscale8);
}

// Interleaved 2 of 5 read from one row of pixels: bars and spaces measured,
// split into narrow and wide, the start pattern skipped, digit pairs decoded.
QString lerIntercalado2de5(const QImage& imagem, int y, int x0, int x1)
{
    // Holds run lengths alternating bar, space, bar, and so on, starting with a bar, because
    // leading light pixels are skipped below.
    std::vector<int> larguras;
    bool escuro = false;
    int corrida = 0;
    for (int x = x0; x < x1; ++x) {
        const bool e = qGray(imagem.pixel(x, y)) < 128;
        // Skips the quiet zone: nothing is recorded until the first dark pixel.
        if (larguras.empty() && corrida == 0 && !e)
            continue;
        // corrida == 0 only on the first dark pixel, which starts the first run instead of closing
        // an empty one.
        if (e == escuro || corrida == 0) {
            escuro = e;
            ++corrida;
            continue;
        }
        larguras.push_back(corrida);
        escuro = e;
        corrida = 1;
    }
    // Only a final dark run is kept, so the list always ends with the stop pattern's last bar and
    // never with the trailing quiet zone.
    if (escuro)
        larguras.push_back(corrida);
    // Fewer than 7 widths cannot hold the 4-element start, one digit pair and the 3-element stop,
    // and it would also make size() - 3 below meaningless.
    if (larguras.size() < 7)
        return {};
    const auto [menor, maior] = std::minmax_element(larguras.begin(), larguras.end());
    // The midpoint between the thinnest and widest element classifies each width: anything wider
    // counts as wide. This assumes the row holds both narrow and wide elements.
    const int limiar = (*menor + *maior) / 2;
    static const char* padroes[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                    "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto digito = [](const std::string& p) {
        for (int d = 0; d < 10; ++d) {
            if (p == padroes[d])
                return QChar(u'0' + d);
        }
        return QChar(u'?');
    };
    QString digitos;
    // Index 4 skips the narrow bar, space, bar, space start pattern, and the - 3 leaves out the
    // stop bar, space, bar. Each 10 widths interleave two digits, the bars giving the first and
    // the spaces the second. A code with N digit pairs therefore has 4 + 10N + 3 widths.
    for (std::size_t i = 4; i + 10 <= larguras.size() - 3; i += 10) {
        std::string barras, espacos;
        for (std::size_t k = 0; k < 5; ++k) {
            barras += larguras[i + 2 * k] > limiar ? 'w' : 'n';
            espacos += larguras[i + 2 * k + 1] > limiar ? 'w' : 'n';
        }
        digitos += digito(barras);
        digitos += digito(espacos);
    }
    return digitos;
}

QString brCode(const QString& nome)
{
    const auto emv = [](const char* id, const QByteArray& valor) {
        // Builds one EMV field as a two-digit id, a two-digit decimal byte length and the value,
        // for example emv("58", "BR") gives "5802BR". The length counts UTF-8 bytes, which matters
        // for the non-ASCII names in the QR test.
        return QByteArray(id) + QByteArray::number(valor.size()).rightJustified(2, '0') + valor;
    };
    // The body ends with "6304", the CRC field's id and length, because the CRC is computed over
    // everything up to and including them.
    QByteArray corpo = emv("00", "01") + emv("26", emv("00", "br.gov.bcb.pix") + emv("01", "+5541999999999")) +
                       emv("52", "0000") + emv("53", "986") + emv("54", "1234.56") + emv("58", "BR") +
                       emv("59", nome.toUtf8()) + emv("60", "CURITIBA") + emv("62", emv("05", "***")) + "6304";
    // Appends the CRC as four uppercase hex digits, left-padded with zeros.
    corpo += QByteArray::number(CRC16CCITT(corpo), 16).toUpper().rightJustified(4, '0');
    return QString::fromUtf8(corpo);
}

AmbienteSaida ambienteDeTeste(const QString& pasta)
{
    AmbienteSaida a;
    a.pastaTemporaria = pasta;
    // A fixed clock makes the timestamp at the end of the generated file name predictable.
    a.agora = [] { return QDateTime(QDate(2026, 12, 11), QTime(17, 45, 3)); };
    a.impressoras = [] { return QStringList{}; };
    // Any print or preview counts as a failure unless a test installs its own handler.
    a.imprimir = [](FormularioBoleto&) { ADD_FAILURE() << "printed"; };
    a.visualizar = [](FormularioBoleto&) { ADD_FAILURE() << "previewed"; };
    return a;
}

} // namespace

TEST(GerarPDF, PaginaA4CujoCodigoDeBarrasVoltaAosDigitos)
{
    QTemporaryDir pasta;
    auto titulo = tituloDeTeste();
    // The title's instructions must replace the caller's list: the check below expects instrucoes
    // to end up equal to the title's list, not to "anterior".
    titulo->setInstrucoes({u"Após o vencimento cobrar multa de 2%"_s});
    QStringList instrucoes{u"anterior"_s};
    const QString caminho = GerarPDF(*titulo, u"X"_s, u"A"_s, instrucoes, ambienteDeTeste(pasta.path()));
    // The name is "Tit", the code and document number taken from the title, then the fixed clock
    // as day, month, year, hour, minute and second digits.
    EXPECT_EQ(caminho, pasta.filePath(u"Tit12345678NF911122026174503.pdf"_s));
    EXPECT_EQ(instrucoes, titulo->Instrucoes());

    const QString info = pdfinfo(caminho);
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_s))) << qPrintable(info);
    // 595 x 842 points is A4; the optional fractions allow for rounding in pdfinfo's output.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts"_s)))
        << qPrintable(info);
    EXPECT_LT(QFileInfo(caminho).size(), 100 * 1024);

    // The bars sit at 316..365 in the Ficha, which starts under the Recibo.
    constexpr int dpi = 288;
    // Layout units are treated as 96 per inch, so at 288 dpi each unit is 3 pixels.
    const double escala = dpi / 96.0;
    const QImage pagina = renderizar(caminho, dpi);
    ASSERT_FALSE(pagina.isNull());
    const int topoFicha = 19 + 367;
    // 25 units below the bars' top falls inside the 316..365 band. Worked through: (386 + 316 +
    // 25) * 3 = 2181.
    const int y = static_cast<int>((topoFicha + 316 + 25) * escala);
    // The window starts 4 units left of 38 and ends 8 units past 38 + 415, so the quiet zones on
    // both sides lie inside the scan: x from 102 to 1383 at scale 3.
    const int x0 = static_cast<int>((38 - 4) * escala);
    const int x1 = static_cast<int>((38 + 415 + 8) * escala);
    EXPECT_EQ(lerIntercalado2de5(pagina, y, x0, x1), titulo->CodigoBarra()->Codigo());
}

TEST(GerarPDF, QrCodePixLidoTemExatamenteOsBytesDoBrCode)
{
    // One name is plain ASCII and the other has characters that take two UTF-8 bytes, so
    // byte-exact reading checks the encoding as well as the layout.
    for (const QString& nome : {u"QUINTREL COMERCIO"_s, u"LOJA Nº 1 ª"_s}) {
        QTemporaryDir pasta;
        auto titulo = tituloDeTeste();
        // Turns on QR emission and gives it a complete BR Code with a valid CRC built by brCode.
        titulo->EmissaoQrCode().Gerar = 1;
        titulo->QRCodePix().QrCode = brCode(nome);
        QStringList instrucoes;
        const QString caminho = GerarPDF(*titulo, u"X"_s, u"A"_s, instrucoes, ambienteDeTeste(pasta.path()));
        // The Recibo's QR code, cut from the rendered page.
        constexpr double escala = 300 / 96.0;
        // The crop is placed in layout units and scaled to the 300 dpi render; it must contain the
        // whole code and its quiet zone for zbar to find it.
        const QRect qr(QPointF((38 + 370) * escala, (19 + 130) * escala).toPoint(),
                       QSizeF(145 * escala, 117 * escala).toSize());
        const QString png = pasta.filePath(u"qr.png"_s);
        ASSERT_TRUE(renderizar(caminho, 300).copy(qr).save(png));
        // Binary mode: zbar hands back the bytes without guessing a character set.
        const QByteArray lido = executar(
            u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sdisable"_s, u"-Sqrcode.enable"_s, u"-Sbinary"_s, png});
        EXPECT_EQ(lido, titulo->QRCodePix().QrCode.toUtf8()) << lido.toHex().constData();
    }
}

TEST(GerarPDF, NomeDoArquivoSemSeparadoresDeCaminho)
{
    struct Caso {
        QString numeroDocumento;
        QString arquivo;
    };
    // Each expected name shows how a document number containing a slash, backslash, dots or a tab
    // is rewritten, so the file always lands inside the chosen folder.
    const Caso casos[] = {
        {u"NF9"_s, u"Tit12345678NF911122026174503.pdf"_s},
        {u"1234/1"_s, u"Tit123456781234_111122026174503.pdf"_s},
        {u"..\\x"_s, u"Tit12345678__x11122026174503.pdf"_s},
        {u"a\tb"_s, u"Tit12345678a_b11122026174503.pdf"_s},
    };
    for (const auto& c : casos) {
        QTemporaryDir pasta;
        auto titulo = tituloDeTeste();
        titulo->setNumeroDocumento(c.numeroDocumento);
        QStringList instrucoes;
        const QString caminho = GerarPDF(*titulo, u"X"_s, u"A"_s, instrucoes, ambienteDeTeste(pasta.path()));
        EXPECT_EQ(caminho, pasta.filePath(c.arquivo));
        // Exactly one file may exist, so a name that escaped into a subfolder or left a temporary
        // file behind fails here.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{c.arquivo});
        EXPECT_TRUE(pdfinfo(caminho).contains(u"Pages:"_s));
    }
}

TEST(GerarPDF, LigacaoSimbolicaPlantadaESubstituidaSemTocarNoAlvo)
{
    QTemporaryDir pasta;
    QTemporaryDir outra;
    const QString alvo = outra.filePath(u"importante.txt"_s);
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    const QString nome = pasta.filePath(u"Tit12345678NF911122026174503.pdf"_s);
    // A symbolic link is planted under the exact name GerarPDF will choose, pointing at a file
    // outside the folder.
    ASSERT_TRUE(QFile::link(alvo, nome));
    auto titulo = tituloDeTeste();
    QStringList instrucoes;
    EXPECT_EQ(GerarPDF(*titulo, u"X"_s, u"A"_s, instrucoes, ambienteDeTeste(pasta.path())), nome);
    // The link must be replaced by a regular file, and the content check below proves the write
    // did not go through the link.
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_TRUE(pdfinfo(nome).contains(u"Pages:"_s));
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("intacto"));
}

TEST(GerarPDF, OperacaoEOrigemDecidemImpressoraImpressaoEVisualizacao)
{
    struct Caso {
        QString operacao;
        QString origem;
        QStringList impressoras;
        int impressoes;
        int visualizacoes;
        QString impressora; // the form's printer when printed or previewed
    };
    // The expected printer column shows that only origin "M" picks a printer, and it picks the one
    // whose name looks like a PDF printer; origin "A" prints with an empty printer name, and "X"
    // or an empty operation only writes the file.
    const Caso casos[] = {
        {u"I"_s, u"M"_s, {u"Office"_s, u"PDF-x"_s}, 1, 0, u"PDF-x"_s},
        {u"Imprimir"_s, u"A"_s, {u"Office"_s, u"PDF-x"_s}, 1, 0, u""_s},
        {u"I"_s, u"M"_s, {u"Office"_s}, 1, 0, u""_s},
        {u"V"_s, u"M"_s, {u"my pdf"_s}, 0, 1, u"my pdf"_s},
        {u"X"_s, u"M"_s, {u"PDF"_s}, 0, 0, {}},
        {u""_s, u"A"_s, {}, 0, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.operacao + u'/' + c.origem));
        QTemporaryDir pasta;
        auto a = ambienteDeTeste(pasta.path());
        // Captures c by reference; this works because the environment and GerarPDF do not outlive
        // the loop iteration.
        a.impressoras = [&c] { return c.impressoras; };
        int impressoes = 0;
        int visualizacoes = 0;
        QString impressora;
        a.imprimir = [&](FormularioBoleto& f) { ++impressoes; impressora = f.Impressora(); };
        a.visualizar = [&](FormularioBoleto& f) { ++visualizacoes; impressora = f.Impressora(); };
        auto titulo = tituloDeTeste();
        QStringList instrucoes;
        const QString caminho = GerarPDF(*titulo, c.operacao, c.origem, instrucoes, a);
        EXPECT_TRUE(QFileInfo::exists(caminho)) << "the PDF is written before anything else";
        EXPECT_EQ(impressoes, c.impressoes);
        EXPECT_EQ(visualizacoes, c.visualizacoes);
        EXPECT_EQ(impressora, c.impressora);
    }
}

TEST(GerarPDF, ErroDoPreenchimentoNaoDeixaArquivo)
{
    QTemporaryDir pasta;
    auto titulo = tituloDeTeste();
    // A NossoNumero of "0" makes filling the form throw.
    titulo->setNossoNumero(u"0"_s);
    QStringList instrucoes;
    EXPECT_THROW(GerarPDF(*titulo, u"X"_s, u"A"_s, instrucoes, ambienteDeTeste(pasta.path())), Error);
    // Hidden entries are listed too, so a leftover temporary file from a failed write would also
    // be caught.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Imprimir, ImpressoraComSaidaEmArquivo)
{
    QTemporaryDir pasta;
    auto titulo = tituloDeTeste();
    // Asking for the delivery receipt and the registration form makes the printed output two pages
    // instead of one.
    titulo->setImprimeComprovanteEntrega(aSim);
    titulo->setImprimeFichaRegistro(tSim);
    auto form = FormularioPreenchido(*titulo);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pasta.filePath(u"impresso.pdf"_s));
    ImprimirFormulario(*form, printer);
    const QString info = pdfinfo(printer.outputFileName());
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s))) << qPrintable(info);
}

TEST(Imagens, BoletoMonocromaticoEFichaRecortada)
{
    auto titulo = tituloDeTeste();
    const QImage boleto = ImagemBoleto(*titulo);
    // 794 x 1123 pixels is A4 at 96 pixels per inch, and a depth of 1 means a monochrome image.
    EXPECT_EQ(boleto.size(), QSize(794, 1123));
    EXPECT_EQ(boleto.depth(), 1);

    const int topoFicha = 19 + 367;
    // The image is at 96 dpi, so layout units are pixels and no scaling applies; pixel() is read
    // after converting from the 1-bit format.
    EXPECT_EQ(lerIntercalado2de5(boleto.convertToFormat(QImage::Format_RGB32), topoFicha + 316 + 25,
                                 38 - 2, 38 + 415 + 6),
              titulo->CodigoBarra()->Codigo());

    // The cut-out starts at the Ficha's top: the bars lie 316 to 365 below it.
    const QImage ficha = ImagemFichaCompensacao(*titulo).convertToFormat(QImage::Format_RGB32);
    // The crop keeps the full width and drops the 386 rows above the Ficha, leaving 1123 - 386 =
    // 737 rows.
    EXPECT_EQ(ficha.size(), QSize(794, 1123 - topoFicha));
    // Counts dark and light changes along a row: many changes mean bars, and almost none mean
    // blank paper.
    const auto transicoes = [&ficha](int y) {
        int n = 0;
        for (int x = 1; x < ficha.width(); ++x)
            n += (qGray(ficha.pixel(x, y)) < 128) != (qGray(ficha.pixel(x - 1, y)) < 128);
        return n;
    };
    EXPECT_GT(transicoes(316 + 25), 150) << "bars";
    // Row 368 lies just below the 316..365 bar band, so almost no transitions must appear there.
    EXPECT_LT(transicoes(316 + 52), 5) << "blank under the bars";
}
