/*
 * Builds the layouts of the four boleto forms as data. Each form gets a Comprovante de Entrega
 * region and three main regions (Recibo do Pagador, Ficha de Registro, Ficha de Compensação). Each
 * region is filled from constant tables with caption and value elements, rulers, logo pictures and
 * a cut line. montar assembles the regions from an OpcoesFormulario, and each constructor then
 * patches the built form by element name: it renames captions, removes boxes, and moves rulers and
 * rectangles. Main-region names carry the region's suffix ("", "2" or "3"), which is how the patch
 * helpers reach the same box in every main region while leaving the Comprovante's "Entrega" names
 * alone.
 */
#include "boleto/output/FormulariosBoleto.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// A label's text sits at the top of its box, whatever the box's height, so
// captions and values line up along each row.
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignTop;
// Every caption made by legenda gets font size 8, and the box tables give it height 11; a caller
// that wants a bigger title overrides tamanhoFonte afterwards.
constexpr int kFonteLegenda = 8;
constexpr int kAlturaLegenda = 11;

// A box of the main regions: caption (optional) and value label, at the
// places of the Ficha de Compensação.
struct Caixa {
    const char16_t* legendaNome; // nullptr: the value has no caption
    const char16_t* legenda;
    // Caption rectangle as x, y and width; its height is always kAlturaLegenda.
    int lx, ly, lw;
    const char16_t* valorNome;
    TipoElemento tipo;
    // Value rectangle as x, y, width and height, before the region's vertical offset is added to
    // y.
    int vx, vy, vw, vh;
    int fonte;
    bool negrito;
    Qt::Alignment alinhamento;
};

// Short alias so the table rows fit; every box is plain text except the instructions box, which is
// a Memo.
constexpr TipoElemento T = TipoElemento::Texto;

// clang-format off
const Caixa kCaixasPrincipais[] = {
    {u"lblLocalPagamento", u"Local de Pagamento", 2, 37, 510, u"txtLocalPagamento", T, 8, 47, 502, 15, 11, false, kEsquerda},
    {u"lblDataVencimento", u"Vencimento", 516, 37, 190, u"txtDataVencimento", T, 510, 46, 179, 16, 12, true, kDireita},
    {u"lblNomeCedente", u"Beneficiário", 2, 65, 46, u"txtNomeCedente", T, 48, 63, 457, 15, 11, false, kEsquerda},
    {nullptr, nullptr, 0, 0, 0, u"txtEnderecoCedente", T, 2, 76, 503, 8, 7, false, kEsquerda},
    {u"lblAgenciaCodigoCedente", u"Agência/Código Beneficiário", 516, 61, 190, u"txtAgenciaCodigoCedente", T, 510, 72, 179, 15, 11, false, kDireita},
    {u"lblDataDocumento", u"Data do Documento", 2, 85, 120, u"txtDataDocumento", T, 8, 96, 117, 15, 11, false, kCentro},
    {u"lblNumeroDocumento", u"Número do Documento", 132, 85, 95, u"txtNumeroDocumento", T, 128, 96, 103, 15, 11, false, kCentro},
    {u"lblEspecieDocumento", u"Espécie Doc.", 234, 85, 73, u"txtEspecieDocumento", T, 230, 96, 79, 15, 11, false, kCentro},
    {u"lblAceite", u"Aceite", 314, 85, 65, u"txtAceite", T, 310, 96, 71, 15, 11, false, kCentro},
    {u"lblDataProcessamento", u"Data do Processamento", 386, 85, 124, u"txtDataProcessamento", T, 381, 96, 128, 15, 11, false, kCentro},
    {u"lblNossoNumero", u"Nosso Número", 516, 85, 190, u"txtNossoNumero", T, 510, 96, 179, 15, 11, false, kDireita},
    {u"lblUsoBanco", u"Uso do Banco", 2, 109, 92, u"txtUsoBanco", T, 2, 120, 91, 15, 11, false, kCentro},
    {u"lblCIP", u"CIP", 99, 109, 25, u"txtCIP", T, 99, 120, 25, 15, 11, false, kCentro},
    {u"lblCarteira", u"Carteira", 132, 109, 46, u"txtCarteira", T, 128, 120, 53, 15, 11, false, kCentro},
    {u"lblEspecieMoeda", u"Espécie", 184, 109, 44, u"txtEspecieMoeda", T, 179, 120, 52, 15, 11, false, kCentro},
    {u"lblQuantidadeMoeda", u"Quantidade", 234, 109, 145, u"txtQuantidadeMoeda", T, 230, 120, 153, 15, 11, false, kCentro},
    {u"lblValorMoeda", u"Valor", 386, 109, 124, u"txtValorMoeda", T, 381, 120, 128, 15, 11, false, kCentro},
    {u"lblValorDocumento", u"(=) Valor do Documento", 516, 109, 190, u"txtValorDocumento", T, 510, 119, 179, 16, 12, true, kDireita},
    {u"lblInstrucoes", u"", 2, 134, 510, u"txtInstrucoes", TipoElemento::Memo, 8, 145, 502, 105, 9, false, kEsquerda},
    {u"lblValorDescontoAbatimento", u"(-) Desconto/Abatimento", 516, 133, 190, u"txtValorDescontoAbatimento", T, 510, 144, 179, 15, 11, false, kDireita},
    {u"lblOutrasDeducoes", u"(-) Outras Deduções", 516, 159, 190, u"txtValorDescontoAbatimentoB", T, 510, 168, 179, 15, 11, false, kDireita},
    {u"lblValorMoraMulta", u"(+) Mora/Multa", 516, 181, 190, u"txtValorMoraMulta", T, 510, 191, 179, 15, 11, false, kDireita},
    {u"lblOutrosAcrescimos", u"(+) Outros Acréscimos", 516, 206, 190, u"txtValorMoraMultaB", T, 510, 216, 179, 15, 11, false, kDireita},
    {u"lblValorCobrado", u"(=) Valor Cobrado", 516, 229, 190, u"txtValorCobrado", T, 510, 240, 179, 15, 11, false, kDireita},
    {u"lblSacado", u"Pagador", 1, 258, 30, u"txtSacadoNome", T, 32, 256, 475, 15, 11, false, kEsquerda},
    {nullptr, nullptr, 0, 0, 0, u"txtSacadoRuaNumeroComplemento", T, 32, 270, 475, 15, 11, false, kEsquerda},
    {nullptr, nullptr, 0, 0, 0, u"txtSacadoCEPBairroCidadeEstado", T, 32, 284, 475, 16, 11, false, kEsquerda},
    {u"lblSacadoCPFCGC", u"CPF/CNPJ do Pagador", 516, 253, 190, u"txtSacadoCPFCGC", T, 528, 264, 181, 25, 11, false, kEsquerda},
    {u"lblCodigoBaixa", u"Código de Baixa", 516, 282, 190, u"txtCodigoBaixa", T, 528, 294, 181, 16, 11, false, kEsquerda},
};

// Only in the Recibo do Pagador and the Ficha de Compensação.
const Caixa kCaixasSacadorAvalista[] = {
    {u"lblSacadoAvalista", u"Sacador / Avalista ", 2, 298, 68, u"txtSacadoAvalistaNome", T, 70, 298, 306, 11, 8, true, kEsquerda},
    {nullptr, nullptr, 0, 0, 0, u"txtSacadoAvalistaCPFCGC", T, 381, 298, 121, 11, 8, true, kEsquerda},
};

// The Comprovante de Entrega's boxes already have names ending in Entrega, so they are added with
// an empty suffix and no offset.
const Caixa kCaixasComprovante[] = {
    {u"lblNomeCedenteEntrega", u"Beneficiário", 3, 39, 290, u"txtNomeCedenteEntrega", T, 3, 49, 294, 13, 9, false, kEsquerda},
    {u"lblAgenciaCodigoCedenteEntrega", u"Agência/Código Beneficiário", 304, 39, 135, u"txtAgenciaCodigoCedenteEntrega", T, 304, 49, 135, 14, 9, false, kEsquerda},
    {u"lblSacadoNomeEntrega", u"Pagador", 3, 63, 290, u"txtSacadoNomeEntrega", T, 3, 71, 291, 15, 9, false, kEsquerda},
    {u"lblNossoNumeroEntrega", u"Nosso Número", 304, 63, 135, u"txtNossoNumeroEntrega", T, 304, 73, 137, 14, 9, false, kEsquerda},
    {u"lblDataVencimentoEntrega", u"Vencimento", 3, 87, 80, u"txtDataVencimentoEntrega", T, 3, 98, 80, 13, 9, false, kEsquerda},
    {u"lblNumeroDocumentoEntrega", u"N. do Documento", 87, 87, 113, u"txtNumeroDocumentoEntrega", T, 87, 98, 113, 13, 9, false, kEsquerda},
    {u"lblEspecieMoedaEntrega", u"Espécie Moeda", 206, 87, 90, u"txtEspecieMoedaEntrega", T, 206, 98, 63, 14, 9, false, kCentro},
    {u"lblValorDocumentoEntrega", u"Valor do Documento", 304, 87, 135, u"txtValorDocumentoEntrega", T, 304, 98, 134, 14, 9, false, kEsquerda},
    {u"lblLocalPagamentoEntrega", u"Local de Pagamento", 3, 137, 613, u"txtLocalPagamentoEntrega", T, 3, 148, 613, 13, 9, false, kEsquerda},
    {u"lblDataProcessamentoEntrega", u"Data Processamento", 619, 136, 95, u"txtDataProcessamentoEntrega", T, 619, 148, 90, 15, 9, false, kEsquerda},
};

// A caption with no value box, drawn at height kAlturaLegenda.
struct Legenda {
    const char16_t* texto;
    int x, y, w;
};

// Fixed captions of the Comprovante: the receipt and signature row, and the checkboxes of reasons
// for non-delivery. comprovanteEntrega names them lblComprovante1 to lblComprovante14 in this
// order.
const Legenda kLegendasComprovante[] = {
    {u"Recebi(emos) o bloqueto", 3, 112, 140},
    {u"Data", 145, 112, 85},
    {u"Assinatura", 234, 112, 200},
    {u"Data", 442, 112, 85},
    {u"Entregador", 532, 112, 180},
    {u"(  ) Mudou-se", 445, 63, 75},
    {u"(  ) Recusado", 445, 78, 75},
    {u"(  ) Desconhecido", 445, 93, 75},
    {u"(  ) Ausente", 521, 63, 95},
    {u"(  ) Não Procurado", 521, 78, 95},
    {u"(  ) Endereço insuficiente", 521, 93, 95},
    {u"(  ) Não existe n. indicado", 616, 63, 100},
    {u"(  ) Falecido", 616, 78, 100},
    {u"(  ) Outros(anotar no verso)", 616, 93, 100},
};

// The tables hold only horizontal (y1 == y2) and vertical (x1 == x2) rulers; moverRegua and
// removerRegua match the vertical ones by x.
struct Regua {
    int x1, y1, x2, y2;
};

// Shared by the three main regions and shifted by deslocamento. The vertical rulers at x 96, 125
// and 180 are the ones the 104 and SemRegistro constructors drop or move.
const Regua kReguasPrincipais[] = {
    {0, 36, 717, 36}, {0, 59, 717, 59}, {0, 84, 717, 84}, {0, 108, 717, 108},
    {0, 132, 717, 132}, {0, 252, 717, 252}, {0, 309, 717, 309},
    {512, 156, 717, 156}, {512, 180, 717, 180}, {512, 204, 717, 204}, {512, 228, 717, 228},
    {0, 37, 0, 310}, {716, 37, 716, 310}, {512, 37, 512, 253},
    {125, 85, 125, 133}, {229, 85, 229, 133}, {381, 85, 381, 133},
    {309, 85, 309, 109}, {180, 109, 180, 133}, {96, 109, 96, 134},
};

// Drawn with no offset, and skipped by moverRegua and removerRegua.
const Regua kReguasComprovante[] = {
    {0, 0, 717, 0}, {0, 37, 717, 37}, {0, 109, 717, 109}, {0, 134, 717, 134}, {0, 160, 717, 160},
    {0, 61, 441, 61}, {0, 84, 441, 84},
    {0, 0, 0, 161}, {716, 0, 716, 161}, {300, 37, 300, 110}, {440, 38, 440, 135},
    {85, 85, 85, 110}, {203, 85, 203, 110},
    {143, 110, 143, 135}, {232, 110, 232, 135}, {529, 110, 529, 135}, {617, 134, 617, 160},
};
// clang-format on

const RegiaoPrincipal kRegioesPrincipais[] = {
    {kRegiaoReciboPagador, u"", u"imgNomeBanco", 61, 71, 63, 61},
    {kRegiaoFichaRegistro, u"2", u"imgNomeBanco2", 59, 68, 61, 59},
    {kRegiaoFichaCompensacao, u"3", u"imgNomeBanco03", 63, 72, 65, 61},
};

// Codes are compared as text, so leading zeros count: "033" matches and "33" does not. The list
// order is the order of the logo elements in each region.
const QStringView kBancosComLogo[] = {u"356", u"748", u"341", u"653", u"033", u"246",
                                      u"756", u"707", u"224", u"212", u"643", u"329",
                                      u"604", u"457", u"094", u"274", u"133", u"336"};

// The Ficha de Registro sits a few pixels higher than the other two.
int deslocamento(QStringView regiao)
{
    // Added to every y taken from the tables in that region; for example, lblDataDocumento2 lands
    // at 85 - 4 = 81.
    return regiao == kRegiaoFichaRegistro ? -4 : 0;
}

// Caption element with font size kFonteLegenda, left-aligned unless told otherwise; other fields
// keep ElementoFormulario's defaults.
ElementoFormulario legenda(QString nome, QString texto, QRect geometria,
                           Qt::Alignment alinhamento = kEsquerda)
{
    ElementoFormulario e;
    e.nome = std::move(nome);
    e.tipo = TipoElemento::Legenda;
    e.texto = std::move(texto);
    e.geometria = geometria;
    e.tamanhoFonte = kFonteLegenda;
    e.alinhamento = alinhamento;
    return e;
}

// Value element whose text stays empty here. Callers also use it for titles, passing
// TipoElemento::Legenda and then setting texto.
ElementoFormulario valor(QString nome, TipoElemento tipo, QRect geometria, int fonte, bool negrito,
                         Qt::Alignment alinhamento)
{
    ElementoFormulario e;
    e.nome = std::move(nome);
    e.tipo = tipo;
    e.geometria = geometria;
    e.tamanhoFonte = fonte;
    e.negrito = negrito;
    e.alinhamento = alinhamento;
    return e;
}

// For each box, pushes the caption (whenever legendaNome is set, even with an empty text as for
// lblInstrucoes) and then the value, both suffixed and moved down by dy. Example: in the Ficha de
// Registro the Aceite box becomes lblAceite2 at (314, 81) and txtAceite2 at (310, 92).
void adicionarCaixas(RegiaoFormulario& regiao, std::span<const Caixa> caixas, QStringView sufixo,
                     int dy)
{
    for (const Caixa& c : caixas) {
        if (c.legendaNome) {
            regiao.elementos.push_back(legenda(QString::fromUtf16(c.legendaNome) + sufixo.toString(),
                                               QString::fromUtf16(c.legenda),
                                               QRect(c.lx, c.ly + dy, c.lw, kAlturaLegenda)));
        }
        regiao.elementos.push_back(valor(QString::fromUtf16(c.valorNome) + sufixo.toString(), c.tipo,
                                         QRect(c.vx, c.vy + dy, c.vw, c.vh), c.fonte, c.negrito,
                                         c.alinhamento));
    }
}

// Each ruler is moved down by dy and pushed with its flag false, which sets it apart from the cut
// line.
void adicionarReguas(RegiaoFormulario& regiao, std::span<const Regua> reguas, int dy)
{
    for (const Regua& r : reguas)
        regiao.linhas.push_back({QLine(r.x1, r.y1 + dy, r.x2, r.y2 + dy), false});
}

// Full-width line at y with its flag true. Callers put it near the region's bottom: at 173 of 187
// in the Comprovante, and at altura - 6 in the main regions.
void adicionarCorte(RegiaoFormulario& regiao, int y)
{
    regiao.linhas.push_back({QLine(0, y, 717, y), true});
}

// Picture over the bank name box. It is hidden by default and has ordem 1, so it stacks above the
// name label. logoBanco holds the bank code, or "*" for the general picture.
ElementoFormulario logo(QString nome, QString banco, QRect geometria)
{
    ElementoFormulario e;
    e.nome = std::move(nome);
    e.tipo = TipoElemento::Logo;
    e.geometria = geometria;
    e.logoBanco = std::move(banco);
    e.visivel = false;
    e.ordem = 1; // pictures lie above the name label
    return e;
}

// Which logo pictures a form carries in each region.
enum class Logos {
    PorBanco, // one per bank listed, plus the general one
    Unico,    // the form's own bank only
};

// The defaults describe the TBoleto form: one logo per listed bank, a QR code, and no chave box.
struct OpcoesFormulario {
    Logos logos = Logos::PorBanco;
    QStringView bancoProprio;         // with Logos::Unico
    // Maps a region's suffix to the single logo's element name; adicionarLogos calls it whenever
    // logos is Unico, so it must be set in that case.
    QStringView (*nomeLogoUnico)(QStringView sufixo) = nullptr;
    bool qrCode = true;
    bool chaveAsbace = false;
};

// With Logos::Unico, adds one picture named by nomeLogoUnico and tagged with the form's bank.
// Otherwise adds one picture per listed bank that BancoTemLogo accepts, then the general one
// tagged "*", all in the same place. Example: the Comprovante skips 707 and 224, so it gets 16
// bank logos plus imgNomeBancoEntrega.
void adicionarLogos(RegiaoFormulario& regiao, const OpcoesFormulario& opcoes, QStringView sufixo,
                    QStringView logoGeral, QRect lugar, bool comprovante)
{
    if (opcoes.logos == Logos::Unico) {
        regiao.elementos.push_back(logo(opcoes.nomeLogoUnico(sufixo).toString(),
                                        opcoes.bancoProprio.toString(), lugar));
        return;
    }
    for (QStringView banco : kBancosComLogo) {
        if (BancoTemLogo(banco, comprovante))
            regiao.elementos.push_back(logo(NomeLogoBanco(banco, sufixo), banco.toString(), lugar));
    }
    regiao.elementos.push_back(logo(logoGeral.toString(), QStringLiteral("*"), lugar));
}

// Builds the Comprovante de Entrega, 187 high: bank name and code boxes, the title, the boxes and
// fixed captions, the rulers and a cut line at 173. Only the bank name, the code and the logos get
// the "Entrega" suffix appended here.
RegiaoFormulario comprovanteEntrega(const OpcoesFormulario& opcoes)
{
    RegiaoFormulario r;
    r.nome = kRegiaoComprovanteEntrega.toString();
    r.altura = 187;
    const QString s = QStringLiteral("Entrega");
    r.elementos.push_back(valor(u"txtNomeBanco"_s + s, T, QRect(3, 10, 137, 31), 13, true, kCentro));
    adicionarLogos(r, opcoes, s, u"imgNomeBancoEntrega", QRect(3, 10, 137, 31), true);
    auto codigo = valor(u"txtCodigoBanco"_s + s, T, QRect(141, 7, 84, 30), 21, true, kCentro);
    codigo.molduraLateral = true;
    r.elementos.push_back(codigo);
    auto titulo = legenda(QStringLiteral("lblComprovanteEntrega"),
                          QStringLiteral("Comprovante de Entrega"), QRect(229, 14, 481, 18), kDireita);
    // Set after legenda, because legenda always sets kFonteLegenda.
    titulo.tamanhoFonte = 15;
    r.elementos.push_back(titulo);
    adicionarCaixas(r, kCaixasComprovante, u"", 0);
    r.elementos.push_back(legenda(QStringLiteral("lblMotivosNaoEntrega"),
                                  QStringLiteral("Motivos de não entrega(para uso da empresa entregadora)"),
                                  QRect(443, 39, 270, kAlturaLegenda), kCentro));
    // The counter is pre-incremented, so the first entry becomes lblComprovante1.
    int i = 0;
    for (const Legenda& l : kLegendasComprovante) {
        r.elementos.push_back(legenda(QStringLiteral("lblComprovante%1").arg(++i),
                                      QString::fromUtf16(l.texto),
                                      QRect(l.x, l.y, l.w, kAlturaLegenda)));
    }
    adicionarReguas(r, kReguasComprovante, 0);
    adicionarCorte(r, 173);
    return r;
}

// Builds one main region from its table entry. The region kind decides the height, the title, and
// whether the linha digitável, the Sacador/Avalista row, the bar code and the cheque note appear.
// The options decide the QR code and the chave box. Every table y is shifted by deslocamento, so
// the Ficha de Registro comes out 4 higher.
RegiaoFormulario regiaoPrincipal(const RegiaoPrincipal& p, const OpcoesFormulario& opcoes)
{
    RegiaoFormulario r;
    r.nome = p.regiao.toString();
    const int dy = deslocamento(p.regiao);
    const QString s = p.sufixo.toString();
    const bool recibo = p.regiao == kRegiaoReciboPagador;
    const bool ficha = p.regiao == kRegiaoFichaCompensacao;
    // Recibo 367, Ficha de Compensação 378, Ficha de Registro 339, so the cut lines fall at 361,
    // 372 and 333.
    r.altura = recibo ? 367 : ficha ? 378 : 339;

    r.elementos.push_back(valor(u"txtNomeBanco"_s + s, T, QRect(-1, 6 + dy, 136, 31), 13, true, kCentro));
    adicionarLogos(r, opcoes, s, p.logoGeral, QRect(-1, 6 + dy, 136, 31), false);
    auto codigo = valor(u"txtCodigoBanco"_s + s, T, QRect(136, 6 + dy, 84, 30), 24, true, kCentro);
    codigo.molduraLateral = true;
    r.elementos.push_back(codigo);

    // This place doubles as the title's place. The Recibo puts a right-aligned title and the
    // centred linha digitável both here; the Ficha de Registro puts only its title here.
    const QRect linhaDigitavel(225, 16 + dy, 481, 19);
    if (recibo) {
        r.elementos.push_back(legenda(QStringLiteral("lblReciboPagador"), QStringLiteral("Recibo Pagador"),
                                      QRect(225, 4, 481, kAlturaLegenda), kDireita));
        auto titulo = valor(QStringLiteral("lblReciboSacado"), TipoElemento::Legenda, linhaDigitavel, 16,
                            true, kDireita);
        titulo.texto = QStringLiteral("Recibo do Pagador");
        r.elementos.push_back(titulo);
    }
    if (ficha || recibo)
        r.elementos.push_back(valor(u"txtLinhaDigitavel"_s + s, T, linhaDigitavel, 16, false, kCentro));
    // True only for the Ficha de Registro, which has no linha digitável.
    if (!ficha && !recibo) {
        auto titulo = valor(QStringLiteral("lblFichaRegistro"), TipoElemento::Legenda, linhaDigitavel, 16,
                            true, kDireita);
        titulo.texto = QStringLiteral("Ficha de Registro");
        r.elementos.push_back(titulo);
    }

    adicionarCaixas(r, kCaixasPrincipais, s, dy);
    if (recibo || ficha)
        adicionarCaixas(r, kCaixasSacadorAvalista, s, dy);
    // The QR picture starts hidden and keeps its aspect ratio within its box.
    if (opcoes.qrCode) {
        auto qr = valor(u"ImgQRCode"_s + s, TipoElemento::Figura,
                        QRect(381, 140 + dy, 123, 97), 0, false, kCentro);
        qr.visivel = false;
        qr.manterProporcao = true;
        r.elementos.push_back(qr);
    }
    if (opcoes.chaveAsbace) {
        // The number follows the region: 1 for the Recibo, 2 for the Registro, 3 for the Ficha. So
        // the Recibo's element is txtChaveASBACE1 although its suffix is empty.
        const int numero = recibo ? 1 : ficha ? 3 : 2;
        r.elementos.push_back(valor(QStringLiteral("txtChaveASBACE%1").arg(numero), T,
                                    QRect(5, 238 + dy, 504, 12), 8, true, kEsquerda));
    }

    if (ficha) {
        r.elementos.push_back(legenda(u"lblAutenticacao"_s + s,
                                      QStringLiteral("Autenticação mecânica - Ficha de Compensação"),
                                      QRect(516, 311, 200, kAlturaLegenda)));
        // Built only in the Ficha de Compensação, under a fixed name rather than a suffixed one.
        // Like its caption it gets no offset, since that region's dy is 0.
        auto barras = valor(QStringLiteral("imgCodigoBarras3"), TipoElemento::Figura, QRect(0, 316, 415, 49),
                            0, false, kCentro);
        r.elementos.push_back(barras);
    } else {
        r.elementos.push_back(legenda(u"lblAutenticacao"_s + s, QStringLiteral("Autenticação mecânica"),
                                      QRect(516, 311 + dy, 200, kAlturaLegenda)));
    }
    if (recibo) {
        const char16_t* cheque[] = {
            u"Recebimento através do cheque núm.                             do banco",
            u"Esta quitação só terá validade após o pagamento do cheque pelo", u"banco pagador."};
        for (int i = 0; i < 3; ++i) {
            r.elementos.push_back(legenda(QStringLiteral("lblCheque%1").arg(i + 1),
                                          QString::fromUtf16(cheque[i]),
                                          QRect(2, 318 + 12 * i, 400, kAlturaLegenda)));
        }
    }
    // Moves the beneficiary's name and caption to the entry's tops, which already include the
    // region's offset and replace the table's 63 + dy and 65 + dy. For example, the Recibo's name
    // goes from 63 to 61. This must follow adicionarCaixas, because localizar needs both elements
    // to exist.
    r.localizar(u"txtNomeCedente"_s + s)->geometria.moveTop(p.topoNome);
    r.localizar(u"lblNomeCedente"_s + s)->geometria.moveTop(p.topoLegendaNome);
    adicionarReguas(r, kReguasPrincipais, dy);
    adicionarCorte(r, r.altura - 6);
    return r;
}

// Builds all four regions in order: the Comprovante first, then the table's three. Only the Recibo
// and the Ficha de Compensação stay enabled. Constructors patch the result afterwards, so every
// element they look up already exists.
void montar(FormularioBoleto& form, const OpcoesFormulario& opcoes)
{
    form.Regioes().push_back(comprovanteEntrega(opcoes));
    for (const RegiaoPrincipal& p : kRegioesPrincipais)
        form.Regioes().push_back(regiaoPrincipal(p, opcoes));
    // A new form prints only the Recibo do Pagador and the Ficha de Compensação.
    form.Regiao(kRegiaoComprovanteEntrega).habilitada = false;
    form.Regiao(kRegiaoFichaRegistro).habilitada = false;
}

// Sets the text of base, base + "2" and base + "3" wherever they are found, i.e. the same caption
// in the three main regions; names not found are skipped.
void renomearLegenda(FormularioBoleto& form, QStringView base, const QString& texto)
{
    for (QStringView s : {u"", u"2", u"3"}) {
        if (auto* e = form.LocalizarElemento(base.toString() + s.toString()))
            e->texto = texto;
    }
}

// Erases every element with exactly this name from every region, the Comprovante included; a name
// that is absent changes nothing.
void removerElemento(FormularioBoleto& form, QStringView nome)
{
    for (auto& regiao : form.Regioes()) {
        std::erase_if(regiao.elementos, [&](const ElementoFormulario& e) { return e.nome == nome; });
    }
}

// Applies f to the element of each main region.
template <typename F> void emCadaRegiao(FormularioBoleto& form, QStringView base, F f)
{
    for (QStringView s : {u"", u"2", u"3"}) {
        if (auto* e = form.LocalizarElemento(base.toString() + s.toString()))
            f(*e);
    }
}

// Example: the base lblCIP removes lblCIP, lblCIP2 and lblCIP3.
void removerEmCadaRegiao(FormularioBoleto& form, QStringView base)
{
    for (QStringView s : {u"", u"2", u"3"})
        removerElemento(form, base.toString() + s.toString());
}

// Moves vertical rulers at xAntigo to xNovo in the main regions, keeping their y ends. Example:
// moverRegua(form, 125, 109) turns the Ficha de Registro's {125, 81, 125, 129} into {109, 81, 109,
// 129}.
void moverRegua(FormularioBoleto& form, int xAntigo, int xNovo)
{
    for (auto& regiao : form.Regioes()) {
        if (regiao.nome == kRegiaoComprovanteEntrega)
            continue;
        for (auto& l : regiao.linhas) {
            if (l.linha.x1() == xAntigo && l.linha.x2() == xAntigo)
                l.linha = QLine(xNovo, l.linha.y1(), xNovo, l.linha.y2());
        }
    }
}

// Drops vertical rulers at x from the main regions. A horizontal ruler that starts at x is kept,
// because both ends must be at x to match.
void removerRegua(FormularioBoleto& form, int x)
{
    for (auto& regiao : form.Regioes()) {
        if (regiao.nome == kRegiaoComprovanteEntrega)
            continue;
        std::erase_if(regiao.linhas, [x](const LinhaFormulario& l) {
            return l.linha.x1() == x && l.linha.x2() == x;
        });
    }
}

// Single-logo names for the 021 form, chosen by suffix: "Entrega", empty (Recibo), "2", and any
// other suffix maps to the third name.
QStringView logo021(QStringView sufixo)
{
    if (sufixo == u"Entrega")
        return u"imgNomeBancoEntregaBanestes";
    if (sufixo.isEmpty())
        return u"imgNomeBancoBanestes1";
    return sufixo == u"2" ? u"imgNomeBancoBanestes2" : u"imgNomeBancoBanestes3";
}

// Same mapping for the 104 form.
QStringView logo104(QStringView sufixo)
{
    if (sufixo == u"Entrega")
        return u"imgLogo104Entrega";
    if (sufixo.isEmpty())
        return u"imgLogo104";
    return sufixo == u"2" ? u"imgLogo104_2" : u"imgLogo104_3";
}

} // namespace

// Span over the static table, valid for the whole run.
std::span<const RegiaoPrincipal> RegioesPrincipais()
{
    return kRegioesPrincipais;
}

std::span<const QStringView> BancosComLogo()
{
    return kBancosComLogo;
}

// Checks membership in kBancosComLogo, except that the Comprovante de Entrega refuses 707 and 224
// even though they are listed.
bool BancoTemLogo(QStringView codigo, bool comprovanteEntrega)
{
    if (comprovanteEntrega && (codigo == u"707" || codigo == u"224"))
        return false;
    return std::find(std::begin(kBancosComLogo), std::end(kBancosComLogo), codigo) !=
           std::end(kBancosComLogo);
}

// Examples: ("341", "3") gives imgBanco341_3, ("341", "Entrega") gives imgBanco341Entrega with no
// underscore, and ("341", "") gives imgBanco341.
QString NomeLogoBanco(QStringView codigo, QStringView sufixo)
{
    QString nome = u"imgBanco"_s + codigo.toString();
    if (!sufixo.isEmpty())
        nome += (sufixo == u"Entrega" ? QString() : QStringLiteral("_")) + sufixo.toString();
    return nome;
}

TBoleto::TBoleto() : FormularioBoleto(QStringLiteral("TBoleto"))
{
    // Default options: a logo per bank, a QR code and no chave box.
    montar(*this, {});
}

TBoleto021::TBoleto021() : FormularioBoleto(QStringLiteral("TBoleto021"))
{
    // Single logo for bank 021, no QR code, a chave box in each main region, and a longer Local de
    // Pagamento caption.
    OpcoesFormulario opcoes;
    opcoes.logos = Logos::Unico;
    opcoes.bancoProprio = u"021";
    opcoes.nomeLogoUnico = logo021;
    opcoes.qrCode = false;
    opcoes.chaveAsbace = true;
    montar(*this, opcoes);
    renomearLegenda(*this, u"lblLocalPagamento",
                    QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"));
}

TBoleto104::TBoleto104() : FormularioBoleto(QStringLiteral("TBoleto104"))
{
    OpcoesFormulario opcoes;
    opcoes.logos = Logos::Unico;
    opcoes.bancoProprio = u"104";
    opcoes.nomeLogoUnico = logo104;
    opcoes.qrCode = false;
    montar(*this, opcoes);
    // Only the Recibo's linha digitável has the bare name (the Ficha's is txtLinhaDigitavel3), so
    // only that element is renamed.
    Elemento(u"txtLinhaDigitavel").nome = QStringLiteral("txtLinhaDigitavel4");
    renomearLegenda(*this, u"lblEspecieMoeda", QStringLiteral("Espécie Moeda"));
    renomearLegenda(*this, u"lblQuantidadeMoeda", QStringLiteral("Quantidade Moeda "));
    renomearLegenda(*this, u"lblValorMoeda", QStringLiteral("xValor"));
    renomearLegenda(*this, u"lblValorDescontoAbatimento", QStringLiteral("(-) Desconto"));
    renomearLegenda(*this, u"lblOutrasDeducoes", QStringLiteral("(-) Outras Deduções/Abatimentos"));
    renomearLegenda(*this, u"lblValorMoraMulta", QStringLiteral("(+) Mora/Multa/Juros"));
    // No CIP box: the document number and the wallet move left into its room.
    removerEmCadaRegiao(*this, u"lblCIP");
    removerEmCadaRegiao(*this, u"txtCIP");
    // Dropping the ruler at 96 merges Uso do Banco with the removed CIP box. The rulers at 125 and
    // 180 move to 109 and 168, matching the box edges set below.
    removerRegua(*this, 96);
    moverRegua(*this, 125, 109);
    moverRegua(*this, 180, 168);
    emCadaRegiao(*this, u"lblNumeroDocumento", [](auto& e) { e.geometria.moveLeft(113); });
    // setLeft keeps the right edge: the value box spans 128 to 230, so it becomes 110 to 230,
    // width 121. moveLeft, used for the captions, keeps the width instead.
    emCadaRegiao(*this, u"txtNumeroDocumento", [](auto& e) { e.geometria.setLeft(110); });
    emCadaRegiao(*this, u"lblDataDocumento", [](auto& e) { e.geometria.setWidth(105); });
    emCadaRegiao(*this, u"txtDataDocumento", [](auto& e) { e.geometria.setWidth(100); });
    emCadaRegiao(*this, u"lblUsoBanco", [](auto& e) { e.geometria.setWidth(105); });
    emCadaRegiao(*this, u"txtUsoBanco", [](auto& e) { e.geometria.setWidth(105); });
    emCadaRegiao(*this, u"lblCarteira", [](auto& e) { e.geometria.moveLeft(116); });
    // The new box spans 113 to 165, between the moved rulers at 109 and 168.
    emCadaRegiao(*this, u"txtCarteira", [](auto& e) { e.geometria = QRect(113, e.geometria.top(), 53, 15); });
    emCadaRegiao(*this, u"lblEspecieMoeda", [](auto& e) { e.geometria = QRect(172, e.geometria.top(), 56, 11); });
    emCadaRegiao(*this, u"txtEspecieMoeda", [](auto& e) { e.geometria = QRect(168, e.geometria.top(), 61, 15); });
}

TBoletoSemRegistro::TBoletoSemRegistro() : FormularioBoleto(QStringLiteral("TBoletoSemRegistro"))
{
    OpcoesFormulario opcoes;
    opcoes.qrCode = false;
    // Default logos without the QR code. The constructor then restores the Cedente/Sacado captions
    // and removes the CIP box and the beneficiary's address line.
    montar(*this, opcoes);
    renomearLegenda(*this, u"lblNomeCedente", QStringLiteral("Cedente"));
    renomearLegenda(*this, u"lblAgenciaCodigoCedente", QStringLiteral("Agência/Código Cedente"));
    renomearLegenda(*this, u"lblSacado", QStringLiteral("Sacado"));
    renomearLegenda(*this, u"lblSacadoCPFCGC", QStringLiteral("CPF/CNPJ do Sacado"));
    renomearLegenda(*this, u"lblDataDocumento", QStringLiteral("Data de Emissão"));
    removerEmCadaRegiao(*this, u"lblCIP");
    removerEmCadaRegiao(*this, u"txtCIP");
    removerEmCadaRegiao(*this, u"txtEnderecoCedente");
    removerRegua(*this, 96);
    // Width 120 stretches Uso do Banco from x 2 to 121, over the room of the removed CIP box and
    // its ruler.
    emCadaRegiao(*this, u"txtUsoBanco", [](auto& e) { e.geometria.setWidth(120); });
    emCadaRegiao(*this, u"lblUsoBanco", [](auto& e) { e.geometria.setWidth(120); });
    // The top box of the right column is split into Parcela and Vencimento.
    for (const RegiaoPrincipal& p : RegioesPrincipais()) {
        RegiaoFormulario& regiao = Regiao(p.regiao);
        const int dy = deslocamento(p.regiao);
        const QString s = p.sufixo.toString();
        regiao.localizar(u"lblDataVencimento"_s + s)->geometria = QRect(608, 37 + dy, 100, kAlturaLegenda);
        auto* vencimento = regiao.localizar(u"txtDataVencimento"_s + s);
        vencimento->geometria = QRect(615, 47 + dy, 98, 16);
        vencimento->alinhamento = kCentro;
        regiao.elementos.push_back(legenda(u"lblParcela"_s + s, QStringLiteral("Parcela"),
                                           QRect(516, 37 + dy, 80, kAlturaLegenda)));
        regiao.elementos.push_back(valor(u"txtParcela"_s + s, T, QRect(519, 47 + dy, 78, 16), 12, true, kCentro));
        regiao.linhas.push_back({QLine(605, 37 + dy, 605, 59 + dy), false});
    }
    // Only the Recibo gets the beneficiary's address, in two lines at y 86 and 100, unshifted
    // since its dy is 0.
    RegiaoFormulario& recibo = Regiao(kRegiaoReciboPagador);
    recibo.elementos.push_back(valor(QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), T,
                                     QRect(8, 86, 475, 15), 11, false, kEsquerda));
    recibo.elementos.push_back(valor(QStringLiteral("txtCedenteCEPEstado"), T, QRect(8, 100, 475, 15), 11,
                                     false, kEsquerda));
}
