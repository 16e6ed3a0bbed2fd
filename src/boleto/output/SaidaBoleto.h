#pragma once

#include "boleto/output/ModeloFormulario.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

class QIODevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class TboTitulo;

// The title's boleto as preview, print job, PDF file and images. These are
// functions of the output library rather than members of TboTitulo so that
// the engine library stays free of Gui and Widgets. They run on the main
// thread; the form is made per call and freed before returning.

// The form that prints a title: TBoletoSemRegistro for bank 399 without
// registration, TBoleto104, TBoleto021, else TBoleto; created empty.
std::unique_ptr<FormularioBoleto> CriarFormulario(const TboTitulo& ATitulo);
// The same form, filled for the title.
std::unique_ptr<FormularioBoleto> FormularioPreenchido(TboTitulo& ATitulo);

// Draws every page of a form on a printer (or any QPrinter target, such as a
// PDF file); the printer's own resolution is used.
void ImprimirFormulario(const FormularioBoleto& form, QPrinter& printer);

// A PDF written as forms are added, one after another: A4 pages of 595 x
// 842 points, one per form page. The document's title is the first form's.
// A writer is used by one thread; several can work in parallel.
class EscritorPDF {
public:
    explicit EscritorPDF(QIODevice& destino);
    ~EscritorPDF();
    EscritorPDF(const EscritorPDF&) = delete;
    EscritorPDF& operator=(const EscritorPDF&) = delete;

    // Throws Error when the document cannot be made.
    void acrescentar(const FormularioBoleto& form);
    void concluir();

private:
    void comecar(const QString& titulo);

    QIODevice& fDestino;
    std::unique_ptr<QPdfWriter> fPdf;
    std::unique_ptr<QPainter> fPainter;
    bool fVazio = true;
};

// The forms as one PDF written to a device.
void EscreverPDF(std::span<const FormularioBoleto* const> forms, QIODevice& destino);

// Writes a file through a temporary file beside it, renamed over it at the
// end: a symbolic link planted at the name is replaced, not followed, and
// no half-written file is left when `escrever` or the writing fails.
// Throws Error when it cannot.
void GravarSubstituindo(const QString& caminho, const std::function<void(QIODevice&)>& escrever);

// The forms as one PDF file, written as GravarSubstituindo does.
void SalvarPDF(std::span<const FormularioBoleto* const> forms, const QString& caminho);

// "Tit" + NossoNumero + NumeroDocumento + ddMMyyyyHHmmss + ".pdf", with "/",
// "\", NUL, control characters and ".." replaced by "_".
QString NomeArquivoPDF(const TboTitulo& ATitulo, const QDateTime& momento);

// Points the form at the first printer whose upper-cased name contains
// "PDF"; with none the form's printer stays.
void SetImpressoraPDF(FormularioBoleto& report, const QStringList& impressoras);

// What GerarPDF reaches outside the title; tests replace any of it.
struct AmbienteSaida {
    QString pastaTemporaria;                              // empty: the system's
    std::function<QDateTime()> agora;                     // empty: the local clock
    std::function<QStringList()> impressoras;             // empty: the installed ones
    std::function<void(FormularioBoleto&)> imprimir;      // empty: ImprimirNaImpressora
    std::function<void(FormularioBoleto&)> visualizar;    // empty: VisualizarFormulario
};

// Prints on the form's printer (the default one when it names none). Throws
// Error when there is no printer to print on.
void ImprimirNaImpressora(FormularioBoleto& form);
// The print preview window; needs a QApplication.
void VisualizarFormulario(FormularioBoleto& form);

void Visualizar(TboTitulo& ATitulo);
void Imprimir(TboTitulo& ATitulo);

// Writes the title's PDF into the temporary folder and returns its path;
// MensagemInstrucao receives the printed instruction lines. Operacao "I..."
// then prints and "V..." previews; any other (or empty) text does neither.
// With OrigemGeracao other than "A" the form is pointed at a PDF printer
// first, which a following print uses.
QString GerarPDF(TboTitulo& ATitulo, const QString& Operacao, const QString& OrigemGeracao,
                 QStringList& MensagemInstrucao, const AmbienteSaida& ambiente = {});

// The first page of the TBoleto form at 96 dpi, monochrome.
QImage ImagemBoleto(TboTitulo& ATitulo);
// The Ficha de Compensação cut from its page, from x 35 to 762 and from
// the region's top to the page's bottom, stretched to the page's width.
QImage ImagemFichaCompensacao(TboTitulo& ATitulo);
