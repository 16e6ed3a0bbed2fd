/*
 * Prints, previews, saves as PDF or renders as images the bank-slip forms of titles. A table
 * tested in order picks the form class for a title, and the matching PrepararBoleto* function
 * fills it. Pages are drawn by PintarPagina in 96-dpi form coordinates, with the painter scaled to
 * the device's resolution. PDFs go to a temporary file in the target folder, which is then renamed
 * over the destination. GerarPDF chains filling, saving and an optional print or preview, and
 * AmbienteSaida hooks can replace its folder, clock, printer list and actions.
 */
#include "boleto/output/SaidaBoleto.h"

#include "boleto/TboTitulo.h"
#include "boleto/output/FormatoBoleto.h"
#include "boleto/output/FormulariosBoleto.h"
#include "boleto/output/PintorFormulario.h"
#include "boleto/output/PreencherBoleto.h"
#include "common/Errors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

// Form coordinates are 96-dpi pixels; a 1200-dpi printer therefore gets a scale of 1200 / 96 =
// 12.5.
constexpr double kDpiFormulario = 96.0;

QString codigoBancoFormulario(const TboTitulo& t)
{
    return t.Cedente().ContaBancaria().Banco().Codigo();
}

// Every page after the first needs newPage before painting. save/restore keeps each page's scale
// from compounding onto the next.
void pintarPaginas(const FormularioBoleto& form, QPagedPaintDevice& destino, QPainter& painter,
                   double escala)
{
    const auto paginas = form.Paginas();
    bool primeira = true;
    for (const auto& pagina : paginas) {
        if (!primeira)
            destino.newPage();
        primeira = false;
        painter.save();
        painter.scale(escala, escala);
        PintarPagina(painter, pagina);
        painter.restore();
    }
}

// Draws one page on a white RGB32 image of page size. An index past the last page gives a blank
// white image instead of throwing.
QImage paginaComoImagem(const FormularioBoleto& form, std::size_t indice)
{
    QImage imagem(FormularioBoleto::LarguraPagina, FormularioBoleto::AlturaPagina,
                  QImage::Format_RGB32);
    imagem.setDotsPerMeterX(3780); // 96 dpi
    imagem.setDotsPerMeterY(3780);
    imagem.fill(Qt::white);
    const auto paginas = form.Paginas();
    if (indice < paginas.size()) {
        QPainter painter(&imagem);
        PintarPagina(painter, paginas[indice]);
    }
    return imagem;
}

// Replaces slashes, control characters and DEL with '_', then each ".." with "_", e.g. "12/3..4"
// becomes "12_3_4".
QString semCaracteresDeCaminho(QString texto)
{
    for (QChar& c : texto) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    return texto.replace(u".."_s, u"_"_s);
}

// Which form prints a title, in order of test.
struct EscolhaFormulario {
    bool (*aplica)(const TboTitulo&);
    std::unique_ptr<FormularioBoleto> (*criar)();
    // Receives the form made by the same row's criar, which is what makes the static_cast in
    // preencher valid.
    void (*preencher)(TboTitulo&, FormularioBoleto&);
};

template <typename Form> std::unique_ptr<FormularioBoleto> criar()
{
    return std::make_unique<Form>();
}

// The downcast holds only because each kEscolhas row pairs this Form with criar<Form>.
template <typename Form, void (*Preparar)(TboTitulo&, Form&)>
void preencher(TboTitulo& titulo, FormularioBoleto& form)
{
    Preparar(titulo, static_cast<Form&>(form));
}

// The first matching row wins: bank 399 unregistered, then 104, then 021, then the generic
// TBoleto. A registered bank-399 title therefore gets the generic form, and moving the always-true
// row up would hide the rows after it.
const EscolhaFormulario kEscolhas[] = {
    {[](const TboTitulo& t) { return codigoBancoFormulario(t) == u"399" && t.CobrancaRegistrada() == 0; },
     criar<TBoletoSemRegistro>, preencher<TBoletoSemRegistro, PrepararBoletoSemRegistro>},
    {[](const TboTitulo& t) { return codigoBancoFormulario(t) == u"104"; }, criar<TBoleto104>,
     preencher<TBoleto104, PrepararBoleto104>},
    {[](const TboTitulo& t) { return codigoBancoFormulario(t) == u"021"; }, criar<TBoleto021>,
     preencher<TBoleto021, PrepararBoleto021>},
    {[](const TboTitulo&) { return true; }, criar<TBoleto>, preencher<TBoleto, PrepararBoleto>},
};

// The last row's predicate is always true, so the loop returns there. The statement after the loop
// only keeps every path returning.
const EscolhaFormulario& escolha(const TboTitulo& t)
{
    for (const auto& e : kEscolhas) {
        if (e.aplica(t))
            return e;
    }
    return kEscolhas[std::size(kEscolhas) - 1];
}

} // namespace

// An empty form of the kind chosen for the title, not filled.
std::unique_ptr<FormularioBoleto> CriarFormulario(const TboTitulo& ATitulo)
{
    return escolha(ATitulo).criar();
}

// If filling throws, the unique_ptr frees the form as the exception leaves.
std::unique_ptr<FormularioBoleto> FormularioPreenchido(TboTitulo& ATitulo)
{
    const EscolhaFormulario& e = escolha(ATitulo);
    auto form = e.criar();
    e.preencher(ATitulo, *form);
    return form;
}

// Full-page mode puts the origin at the paper edge, matching the form's coordinates. Throws if the
// painter cannot start on the printer.
void ImprimirFormulario(const FormularioBoleto& form, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(form.TituloRelatorio());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(u"Não foi possível iniciar a impressão em "_s + printer.printerName());
    pintarPaginas(form, printer, painter, printer.resolution() / kDpiFormulario);
    painter.end();
}

EscritorPDF::EscritorPDF(QIODevice& destino) : fDestino(destino) {}

EscritorPDF::~EscritorPDF() = default;

// The writer is created on the first form, so that form's title becomes the document title. Zero
// margins and 96 dpi make form pixels map 1:1 at scale 1.0.
void EscritorPDF::comecar(const QString& titulo)
{
    fPdf = std::make_unique<QPdfWriter>(&fDestino);
    fPdf->setPageSize(QPageSize(QPageSize::A4));
    fPdf->setPageOrientation(QPageLayout::Portrait);
    fPdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    fPdf->setResolution(static_cast<int>(kDpiFormulario));
    fPdf->setCreator(u"Quintrel"_s);
    // The document's own data is written when it begins.
    if (!titulo.isEmpty())
        fPdf->setTitle(titulo);
    fPainter = std::make_unique<QPainter>();
    if (!fPainter->begin(fPdf.get()))
        throw Error(u"Não foi possível criar o documento PDF"_s);
}

// fVazio records whether a form has already been painted, so every later form starts on a new
// page.
void EscritorPDF::acrescentar(const FormularioBoleto& form)
{
    if (!fPdf)
        comecar(form.TituloRelatorio());
    if (!fVazio)
        fPdf->newPage();
    fVazio = false;
    pintarPaginas(form, *fPdf, *fPainter, 1.0);
}

// With no form appended, a document is still begun and then ended, so the destination always
// receives a PDF.
void EscritorPDF::concluir()
{
    if (!fPdf)
        comecar({});
    fPainter->end();
}

// Every pointer in forms must be non-null.
void EscreverPDF(std::span<const FormularioBoleto* const> forms, QIODevice& destino)
{
    EscritorPDF pdf(destino);
    for (const FormularioBoleto* form : forms)
        pdf.acrescentar(*form);
    pdf.concluir();
}

// The temporary file sits in the destination's folder, so the rename stays on one filesystem and
// replaces the old file only after writing and flushing succeed. Any throw before
// setAutoRemove(false), including one from escrever, lets QTemporaryFile delete the partial file.
void GravarSubstituindo(const QString& caminho, const std::function<void(QIODevice&)>& escrever)
{
    const QFileInfo destino(caminho);
    QTemporaryFile temporario(destino.absoluteDir().filePath(u".Tit-XXXXXX.part"_s));
    if (!temporario.open())
        throw Error(u"Não foi possível criar o arquivo "_s + caminho + u": "_s + temporario.errorString());
    escrever(temporario);
    if (!temporario.flush())
        throw Error(u"Não foi possível gravar o arquivo "_s + caminho + u": "_s + temporario.errorString());
    temporario.close();
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(temporario.fileName()).toStdString(),
                            QFile::encodeName(destino.absoluteFilePath()).toStdString(), erro);
    if (erro)
        throw Error(u"Não foi possível gravar o arquivo "_s + caminho + u": "_s +
                    QString::fromStdString(erro.message()));
    temporario.setAutoRemove(false);
}

void SalvarPDF(std::span<const FormularioBoleto* const> forms, const QString& caminho)
{
    GravarSubstituindo(caminho, [forms](QIODevice& destino) { EscreverPDF(forms, destino); });
}

// "Tit", then the cleaned nosso número and document number, then DigitosDataHora of the moment,
// then ".pdf".
QString NomeArquivoPDF(const TboTitulo& ATitulo, const QDateTime& momento)
{
    return u"Tit"_s + semCaracteresDeCaminho(ATitulo.NossoNumero() + ATitulo.NumeroDocumento()) +
           DigitosDataHora(momento) + u".pdf"_s;
}

// Selects the first printer whose upper-cased name contains "PDF". With none, the form keeps its
// printer, and the setter runs only on a change.
void SetImpressoraPDF(FormularioBoleto& report, const QStringList& impressoras)
{
    for (const QString& nome : impressoras) {
        if (nome.toUpper().contains(u"PDF"_s)) {
            if (report.Impressora() != nome)
                report.setImpressora(nome);
            return;
        }
    }
}

// An empty printer name leaves QPrinter's default printer. The only error raised here is for a
// system with no printers at all.
void ImprimirNaImpressora(FormularioBoleto& form)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!form.Impressora().isEmpty())
        printer.setPrinterName(form.Impressora());
    else if (QPrinterInfo::availablePrinterNames().isEmpty())
        throw Error(u"Nenhuma impressora instalada"_s);
    ImprimirFormulario(form, printer);
}

// Needs a QApplication for the dialog. The preview repaints through ImprimirFormulario on each
// paintRequested, and exec is modal, so the captured form outlives every repaint.
void VisualizarFormulario(FormularioBoleto& form)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Error(u"A visualização do boleto precisa da interface gráfica"_s);
    QPrinter printer(QPrinter::HighResolution);
    if (!form.Impressora().isEmpty())
        printer.setPrinterName(form.Impressora());
    QPrintPreviewDialog dialogo(&printer);
    dialogo.setWindowTitle(form.TituloRelatorio());
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&form](QPrinter* p) { ImprimirFormulario(form, *p); });
    dialogo.exec();
}

void Visualizar(TboTitulo& ATitulo)
{
    auto form = FormularioPreenchido(ATitulo);
    VisualizarFormulario(*form);
}

void Imprimir(TboTitulo& ATitulo)
{
    auto form = FormularioPreenchido(ATitulo);
    ImprimirNaImpressora(*form);
}

// Operacao starting with 'I' prints, 'V' previews, anything else only writes the file. Returns the
// PDF's path in every case.
QString GerarPDF(TboTitulo& ATitulo, const QString& Operacao, const QString& OrigemGeracao,
                 QStringList& MensagemInstrucao, const AmbienteSaida& ambiente)
{
    const QString pasta =
        ambiente.pastaTemporaria.isEmpty() ? QDir::tempPath() : ambiente.pastaTemporaria;
    const QDateTime agora = ambiente.agora ? ambiente.agora() : QDateTime::currentDateTime();
    const QString caminho = QDir(pasta).filePath(NomeArquivoPDF(ATitulo, agora));

    auto form = FormularioPreenchido(ATitulo);
    // The caller receives the instruction lines exactly as the filled form holds them.
    MensagemInstrucao = form->Elemento(u"txtInstrucoes").linhas;

    if (OrigemGeracao != u"A") {
        SetImpressoraPDF(*form, ambiente.impressoras ? ambiente.impressoras()
                                                     : QPrinterInfo::availablePrinterNames());
    }
    const FormularioBoleto* forms[] = {form.get()};
    SalvarPDF(forms, caminho);

    if (Operacao.startsWith(u'I'))
        (ambiente.imprimir ? ambiente.imprimir : ImprimirNaImpressora)(*form);
    else if (Operacao.startsWith(u'V'))
        (ambiente.visualizar ? ambiente.visualizar : VisualizarFormulario)(*form);
    return caminho;
}

// Always uses the generic TBoleto whatever the bank, rendering the first page thresholded to black
// and white.
QImage ImagemBoleto(TboTitulo& ATitulo)
{
    TBoleto form;
    PrepararBoleto(ATitulo, form);
    return paginaComoImagem(form, 0).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// Crops from the top of the first region named kRegiaoFichaCompensacao to the page bottom, between
// x 35 and 762. The crop is stretched back to full page width and to the height below that top. A
// form without that region gives a null image.
QImage ImagemFichaCompensacao(TboTitulo& ATitulo)
{
    TBoleto form;
    PrepararBoleto(ATitulo, form);
    const auto paginas = form.Paginas();
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        for (const RegiaoPaginada& r : paginas[i]) {
            if (r.regiao->nome != kRegiaoFichaCompensacao)
                continue;
            const QImage pagina = paginaComoImagem(form, i);
            const QRect origem(QPoint(35, r.topo), QPoint(762, pagina.height() - 1));
            // Smooth scaling keeps the bars' proportions; thresholding
            // afterwards gives clean black and white again.
            return pagina.copy(origem)
                .scaled(pagina.width(), pagina.height() - r.topo, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        }
    }
    return {};
}
