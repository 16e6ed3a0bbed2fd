#pragma once

#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A printed form as data: regions of boxes in 96-dpi pixels, each box a
// caption, a value, a memo of lines or a picture. Filling sets texts,
// visibility, fonts and pictures; the painter draws whatever it holds.

enum class TipoElemento {
    Legenda, // fixed caption of a box
    Texto,   // value label filled from the title
    Memo,    // list of lines
    Figura,  // raster picture stretched into its box (barcode, QR code)
    Logo,    // bank mark drawn by the program; `logoBanco` says whose
};

struct ElementoFormulario {
    QString nome;
    TipoElemento tipo = TipoElemento::Texto;
    QRect geometria;
    QString texto;
    QStringList linhas;
    int tamanhoFonte = 11; // pixels
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool visivel = true;
    bool molduraLateral = false; // vertical rules at the left and right edges
    QImage imagem;
    bool manterProporcao = false;
    // Bank code of a logo; "*" is the general mark, empty an emptied picture.
    QString logoBanco;
    int ordem = 0; // drawing order: higher is drawn later, in front
};

struct LinhaFormulario {
    QLine linha;
    bool tracejada = false;
};

struct RegiaoFormulario {
    QString nome;
    int altura = 0;
    bool habilitada = true;
    std::vector<ElementoFormulario> elementos;
    std::vector<LinhaFormulario> linhas;

    ElementoFormulario* localizar(QStringView nomeElemento);
    const ElementoFormulario* localizar(QStringView nomeElemento) const;
};

// Where a region lands on a page, in page pixels.
struct RegiaoPaginada {
    const RegiaoFormulario* regiao;
    int topo;
};

using PaginaFormulario = std::vector<RegiaoPaginada>;

class FormularioBoleto {
public:
    // A4 portrait at 96 dpi; regions start at the margins and stack.
    static constexpr int LarguraPagina = 794;
    static constexpr int AlturaPagina = 1123;
    static constexpr int MargemSuperior = 19;
    static constexpr int MargemEsquerda = 38;
    static constexpr int LarguraRegiao = 718;

    explicit FormularioBoleto(QString classe) : fClasse(std::move(classe)) {}
    virtual ~FormularioBoleto() = default;
    FormularioBoleto(const FormularioBoleto&) = delete;
    FormularioBoleto& operator=(const FormularioBoleto&) = delete;

    const QString& Classe() const { return fClasse; }
    const QString& TituloRelatorio() const { return fTituloRelatorio; }
    void setTituloRelatorio(const QString& AValue) { fTituloRelatorio = AValue; }
    // Printer chosen for this form; empty means the system's default.
    const QString& Impressora() const { return fImpressora; }
    void setImpressora(const QString& AValue) { fImpressora = AValue; }

    std::vector<RegiaoFormulario>& Regioes() { return fRegioes; }
    const std::vector<RegiaoFormulario>& Regioes() const { return fRegioes; }
    RegiaoFormulario& Regiao(QStringView nome);
    const RegiaoFormulario& Regiao(QStringView nome) const;

    // The element of that name in any region; throws Error when missing.
    ElementoFormulario& Elemento(QStringView nome);
    const ElementoFormulario& Elemento(QStringView nome) const;
    // The element, or nullptr when the form has none of that name.
    ElementoFormulario* LocalizarElemento(QStringView nome);

    // Enabled regions laid out top to bottom; a region that does not fit
    // below the previous one starts a new page.
    std::vector<PaginaFormulario> Paginas() const;

private:
    QString fClasse;
    QString fTituloRelatorio;
    QString fImpressora;
    std::vector<RegiaoFormulario> fRegioes;
};
