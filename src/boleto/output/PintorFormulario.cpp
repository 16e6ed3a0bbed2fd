/*
 * Draws a form model with QPainter. PintarPagina places each paginated region at the left margin
 * and its top. PintarRegiao shifts the painter there, draws the region's rules first and then its
 * visible elements, and pintarElemento draws each element by its type. The painter is saved before
 * each region and restored after it, so the translation, pens and fonts set for one region do not
 * carry into the next.
 */
#include "boleto/output/PintorFormulario.h"

#include "boleto/output/LogoBanco.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace {

// Arial at the element's pixel size, clamped to at least 1 so that a zero or negative size still
// gives a usable font.
QFont fonte(const ElementoFormulario& e)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, e.tamanhoFonte));
    f.setBold(e.negrito);
    return f;
}

void pintarTexto(QPainter& painter, const ElementoFormulario& e, const QString& texto, int flags)
{
    // Blank text returns before the font or pen is touched, so an emptied box leaves the painter
    // as it was.
    if (texto.isEmpty())
        return;
    painter.setFont(fonte(e));
    painter.setPen(Qt::black);
    painter.drawText(e.geometria, flags, texto);
}

// Fits the picture's aspect ratio inside the box and centres it. Example: a 200x100 box with a
// 50x50 image gives a 100x100 rectangle offset 50 pixels from the left. An empty size returns the
// whole box.
QRect lugarProporcional(const QRect& caixa, QSize tamanho)
{
    if (tamanho.isEmpty())
        return caixa;
    const QSize cabe = tamanho.scaled(caixa.size(), Qt::KeepAspectRatio);
    QRect lugar(QPoint(), cabe);
    lugar.moveCenter(caixa.center());
    return lugar;
}

void pintarElemento(QPainter& painter, const ElementoFormulario& e)
{
    switch (e.tipo) {
    case TipoElemento::Legenda:
    case TipoElemento::Texto:
        // Captions and values stay on one line: text is not wrapped, and text that does not fit is
        // not shrunk.
        pintarTexto(painter, e, e.texto, static_cast<int>(e.alinhamento) | Qt::TextSingleLine);
        if (e.molduraLateral) {
            // The side rules are drawn after the text with a 2-pixel pen on the box's left and
            // right edges.
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(e.geometria.topLeft(), e.geometria.bottomLeft());
            painter.drawLine(e.geometria.topRight(), e.geometria.bottomRight());
        }
        break;
    case TipoElemento::Memo:
        // Memo lines are joined with newlines and word-wrapped from the top-left, so a long line
        // continues on the next row inside the box.
        pintarTexto(painter, e, e.linhas.join(u'\n'),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        break;
    case TipoElemento::Figura:
        if (!e.imagem.isNull()) {
            const QRect lugar = e.manterProporcao ? lugarProporcional(e.geometria, e.imagem.size())
                                                  : e.geometria;
            painter.drawImage(lugar, e.imagem);
        }
        break;
    case TipoElemento::Logo:
        // An empty bank code is an emptied picture, and nothing is drawn for it.
        if (!e.logoBanco.isEmpty())
            DesenharLogoBanco(painter, e.geometria, e.logoBanco);
        break;
    }
}

} // namespace

void PintarRegiao(QPainter& painter, const RegiaoFormulario& regiao, QPoint origem)
{
    painter.save();
    painter.translate(origem);
    // With smoothing off, stretched pictures such as the one-bit barcode are scaled without
    // blending neighbouring pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    for (const LinhaFormulario& l : regiao.linhas) {
        QPen caneta(Qt::black, 1);
        if (l.tracejada)
            caneta.setStyle(Qt::DashLine);
        painter.setPen(caneta);
        painter.drawLine(l.linha);
    }

    // Only visible elements are collected. stable_sort keeps list order among equal ordem values,
    // so elements left at the default 0 draw in declaration order, and higher values draw on top.
    std::vector<const ElementoFormulario*> ordem;
    for (const auto& e : regiao.elementos) {
        if (e.visivel)
            ordem.push_back(&e);
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto* a, const auto* b) { return a->ordem < b->ordem; });
    for (const auto* e : ordem)
        pintarElemento(painter, *e);
    painter.restore();
}

void PintarPagina(QPainter& painter, const PaginaFormulario& pagina)
{
    for (const RegiaoPaginada& r : pagina)
        PintarRegiao(painter, *r.regiao, QPoint(FormularioBoleto::MargemEsquerda, r.topo));
}
