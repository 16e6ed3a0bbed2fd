/*
 * Fills a boleto form model from a title. Each PrepararBoleto entry point runs one Preenchimento
 * with a Variante that chooses how headers, the beneficiary's name, the instructions and the
 * bank-specific box rules are filled. executar first works out the shared values: amounts and
 * codes, instructions, bank code, today's date, the digitable line and the barcode image. Then it
 * enables the optional regions and fills the delivery receipt, every main region's header, boxes
 * and QR code, and the top of the payer's receipt. Elements are found by a base name plus a region
 * suffix. Elemento and texto throw when the name is missing; definir skips it quietly, so optional
 * boxes go through definir.
 */
#include "boleto/output/PreencherBoleto.h"

#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/TboTitulo.h"
#include "boleto/output/FormatoBoleto.h"
#include "boleto/output/QrCodeImagem.h"
#include "common/Cnpj.h"
#include "common/Errors.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

const QString kMascaraCEP = u"00000-000;0; "_s;
const QString kMascaraCPF = u"!000\\.000\\.000\\-00;0; "_s;

// How the region headers are filled.
enum class Cabecalho {
    PorBanco,   // TBoleto: logo per bank, the code and caption tables
    LogoProprio,// TBoleto021: always its logo
    Logo104,    // TBoleto104: its logo for 104, else the name in size 10
    Geral399,   // TBoletoSemRegistro: the general mark under the name
};

// How the beneficiary's name is written in the main regions.
enum class NomeBeneficiario {
    Padrao,          // "707" and "637" additions everywhere
    SoFichaRegistro, // the additions only in the Ficha de Registro
    SemRegistro,     // "707" as usual, otherwise the CNPJ whenever known
};

// The settings of one form class. The four constants below are the ones the entry points pass.
struct Variante {
    Cabecalho cabecalho;
    NomeBeneficiario nomeBeneficiario;
    RegraInstrucoes instrucoes;
    bool regrasBancoNasCaixas;     // the 341, 033 and 399 box rules
    bool linhaDigitavelNoRecibo;   // always, instead of the beneficiary's choice
    bool qrCode;
    bool semRegistro;
    int fonteLocalPagamento;       // 0: 7 for bank 001, 8 for the rest
};

// The instruction rule {true, 3} puts the title's own instructions first for bank 329 and adds all
// three 320 lines. The 021 form gets neither. The 104 form gets the three 320 lines in the usual
// order. The unregistered form gets only the last two 320 lines, without the line about fiduciary
// assignment.
constexpr Variante kVarianteBoleto{Cabecalho::PorBanco, NomeBeneficiario::Padrao, {true, 3},
                                   true, false, true, false, 0};
constexpr Variante kVariante021{Cabecalho::LogoProprio, NomeBeneficiario::SoFichaRegistro, {false, 0},
                                false, false, false, false, 8};
constexpr Variante kVariante104{Cabecalho::Logo104, NomeBeneficiario::Padrao, {false, 3},
                                false, true, false, false, 0};
constexpr Variante kVarianteSemRegistro{Cabecalho::Geral399, NomeBeneficiario::SemRegistro, {false, 2},
                                        true, false, false, true, 0};

// The bank code as mapped by CodigoRegrasBanco. Every bank comparison in this file uses this code,
// not the raw one.
QString codigoBanco(const TboTitulo& t)
{
    return CodigoRegrasBanco(t.Cedente().ContaBancaria().Banco().Codigo());
}

const QString& correspondente(const TboTitulo& t)
{
    return t.Cedente().ContaBancaria().BancoCorrespondente();
}

// Rejects an empty or all-zero nosso número with the same message. A value that toLongLong parses
// passes unless it is zero. Example: "0000" parses to 0 and throws.
void verificarNossoNumero(const QString& nossoNumero)
{
    const QString mensagem = u"Nosso Número em branco ou Inválido ("_s + nossoNumero + u")!"_s;
    if (nossoNumero.isEmpty())
        throw Error(mensagem);
    bool ok = false;
    const qlonglong numero = nossoNumero.toLongLong(&ok);
    if (ok) {
        if (numero == 0)
            throw Error(mensagem);
        return;
    }
    // Longer than a 64-bit integer is still a number when it is all digits.
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!std::all_of(nossoNumero.begin(), nossoNumero.end(), digito))
        throw ConversionError::notInteger(nossoNumero);
    // Reached only for all-digit values too long for 64 bits. An all-zero one, such as twenty
    // zeros, gets the blank-or-invalid message, not a conversion error.
    if (nossoNumero.count(u'0') == nossoNumero.size())
        throw Error(mensagem);
}

// ---- Texts of the boxes -------------------------------------------------

struct CondicaoCodigo {
    QStringView banco;
    QStringView correspondente; // empty: any
    QStringView textoComprovante;
    QStringView texto;
};

// In order of test.
const CondicaoCodigo kCodigosBanco[] = {
    {u"237", u"229", u"237-2", u"237-2"},
    {u"094", u"", u"094-9", u"094-1"},
    {u"237", u"707", u"237-4", u"237-4"},
    {u"748", u"", u"748-X", u"748-X"},
    {u"329", u"", u"329-8", u"329-8"},
};

// Uses the bank's own code and digit, not the mapped code from codigoBanco.
QString codigoComDigito(const TboTitulo& t)
{
    const TboBanco& banco = t.Cedente().ContaBancaria().Banco();
    return banco.Codigo() + u'-' + banco.Digito();
}

// The first matching row wins. Example: bank 237 with correspondent 229 gives "237-2" and with 707
// gives "237-4". With any other correspondent, 237 falls through to the code with its digit. Bank
// 094 gives "094-9" in the delivery receipt and "094-1" elsewhere.
QString textoCodigoBanco(const TboTitulo& t, bool comprovante)
{
    const QString codigo = codigoBanco(t);
    for (const auto& c : kCodigosBanco) {
        if (c.banco == codigo && (c.correspondente.isEmpty() || c.correspondente == correspondente(t)))
            return (comprovante ? c.textoComprovante : c.texto).toString();
    }
    return codigoComDigito(t);
}

// The fixed table is checked first, then 237 with correspondent 229 or 707. Every other bank gets
// the general text with its name in parentheses. Example: a bank named X gives "Local de Pagamento
// (Pagável preferencialmente em qualquer Agência X)".
QString legendaLocalPagamento(const TboTitulo& t, const QString& nomeBanco)
{
    struct Legenda {
        QStringView banco;
        QStringView texto;
    };
    static const Legenda legendas[] = {
        {u"341", u"Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"},
        {u"399", u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)"},
        {u"409", u"Local de Pagamento:   Até o vencimento pagável em qualquer Banco."},
        {u"001", u"Local de Pagamento"},
        {u"329", u"Local de Pagamento"},
    };
    const QString codigo = codigoBanco(t);
    for (const auto& l : legendas) {
        if (l.banco == codigo)
            return l.texto.toString();
    }
    if (codigo == u"237" && (correspondente(t) == u"229" || correspondente(t) == u"707"))
        return u"Local de Pagamento"_s;
    return u"Local de Pagamento (Pagável preferencialmente em qualquer Agência "_s + nomeBanco + u')';
}

// Zero or a negative value leaves the box blank instead of printing an amount.
QString valorSePositivo(Money valor)
{
    return valor > Money() ? FormatarValor(valor) : QString();
}

// A CPF is masked and a CNPJ goes through Cnpj::Formatar. tiOutro, and any other value, prints the
// number as stored.
QString documentoPagador(const TboPessoa& p)
{
    switch (p.TipoInscricao()) {
    case tiPessoaFisica:
        return u"CPF: "_s + FormatarComMascara(kMascaraCPF, p.NumeroCPFCGC());
    case tiPessoaJuridica:
        return u"CNPJ: "_s + Cnpj::Formatar(p.NumeroCPFCGC());
    case tiOutro:
        break;
    }
    return p.NumeroCPFCGC();
}

// Always upper case. Only correspondents 707 and 637 add anything. For 637 the raw, unformatted
// number is appended, and only when it is not empty.
QString nomeBeneficiario(const TboTitulo& t, bool comAcrescimos)
{
    const TboCedente& c = t.Cedente();
    QString nome = c.Nome().toUpper();
    if (!comAcrescimos)
        return nome;
    if (correspondente(t) == u"707")
        nome += u" / BANCO DAYCOVAL S.A"_s;
    else if (correspondente(t) == u"637" && !c.NumeroCPFCGC().isEmpty())
        nome += u"      CNPJ: "_s + c.NumeroCPFCGC();
    return nome;
}

// Unlike nomeBeneficiario, the number is appended for every correspondent except 707 whenever it
// is known.
QString nomeBeneficiarioSemRegistro(const TboTitulo& t)
{
    const TboCedente& c = t.Cedente();
    if (correspondente(t) == u"707")
        return c.Nome().toUpper() + u" / BANCO DAYCOVAL S.A"_s;
    if (!c.NumeroCPFCGC().isEmpty())
        return c.Nome().toUpper() + u"      CNPJ: "_s + c.NumeroCPFCGC();
    return c.Nome().toUpper();
}

// The parts that are not blank, joined by the separator: a missing part
// leaves no separator behind, and no part at all gives an empty text.
QString juntarPresentes(std::initializer_list<QString> partes, QStringView separador)
{
    // A part made only of whitespace is dropped, but kept parts are not trimmed. Example: {"Rua
    // A", "", "10"} with ", " gives "Rua A, 10".
    QStringList presentes;
    for (const QString& parte : partes) {
        if (!parte.trimmed().isEmpty())
            presentes << parte;
    }
    return presentes.join(separador);
}

// Street and number, then the rest, joined by " - ". The CEP is printed unmasked here. Example:
// street "Rua A", no number, CEP "01000000", city "X" gives "Rua A - 01000000 X".
QString enderecoBeneficiario320(const TboTitulo& t)
{
    const TboEndereco& e = t.Cedente().Endereco();
    return juntarPresentes({juntarPresentes({e.Rua(), e.Numero()}, u", "),
                            juntarPresentes({e.CEP(), e.Bairro(), e.Cidade(), e.Estado()}, u" ")},
                           u" - ");
}

// Upper-cased street and number, with the complement after three spaces when it is present.
QString ruaNumeroComplemento(const TboEndereco& e)
{
    return juntarPresentes({juntarPresentes({e.Rua(), e.Numero()}, u", "), e.Complemento()}, u"   ")
        .toUpper();
}

QString cepBairroCidadeEstado(const TboEndereco& e)
{
    // The mask is applied only to a CEP that is not blank, so a missing CEP leaves no part in the
    // join.
    const QString cep = e.CEP().trimmed().isEmpty() ? QString() : FormatarComMascara(kMascaraCEP, e.CEP());
    return juntarPresentes({cep, e.Bairro(), e.Cidade(), e.Estado()}, u"    ").toUpper();
}

// ---- The filling of one form ----------------------------------------------

class Preenchimento {
public:
    // Holds references only. The title, the form and the Variante must outlive executar.
    Preenchimento(TboTitulo& titulo, FormularioBoleto& form, const Variante& variante)
        : t(titulo), f(form), v(variante)
    {
    }

    void executar()
    {
        // The values are computed first. CalcularValoresBoleto checks the nosso número, so an
        // invalid one throws before any element of the form is changed.
        valores = CalcularValoresBoleto(t, v.semRegistro);
        instrucoes = InstrucoesBoleto(t, v.instrucoes);
        codigo = codigoBanco(t);
        nomeBanco = t.Cedente().ContaBancaria().Banco().Nome();
        hoje = FormatarData(DayCount::today());
        const auto codigoBarra = t.GerarCodigoBarra();
        linhaDigitavel = codigoBarra->LinhaDigitavel();
        // A threshold conversion to one bit per pixel leaves only pure black and white in the
        // bars.
        barras = codigoBarra->Imagem().convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);

        f.setTituloRelatorio(tituloRelatorio());
        // Disabled regions are skipped by Paginas. The delivery receipt needs aSim and the Ficha
        // de Registro needs tSim.
        f.Regiao(kRegiaoComprovanteEntrega).habilitada = t.ImprimeComprovanteEntrega() == aSim;
        f.Regiao(kRegiaoFichaRegistro).habilitada = t.ImprimeFichaRegistro() == tSim;

        preencherCabecalho(u"Entrega", true);
        preencherComprovante();
        // Each main region gets its header, then its boxes, then its QR code. The QR step resizes
        // the instructions memo that preencherCaixas has just filled.
        for (const RegiaoPrincipal& p : RegioesPrincipais()) {
            preencherCabecalho(p.sufixo, false);
            preencherCaixas(p);
            preencherQrCode(p.sufixo);
        }
        // The receipt top comes after the main regions. txtLinhaDigitavel3 and imgCodigoBarras3
        // must exist, because Elemento throws otherwise.
        preencherTopoRecibo();
        texto(u"txtLinhaDigitavel3") = linhaDigitavel;
        f.Elemento(u"imgCodigoBarras3").imagem = barras;
    }

private:
    // Throws through Elemento when the form lacks the name. Use it only for required boxes.
    QString& texto(QStringView nome) { return f.Elemento(nome).texto; }
    // Sets the text only when the form has that element, so forms without a box need no special
    // case.
    void definir(const QString& nome, const QString& valor)
    {
        if (auto* e = f.LocalizarElemento(nome))
            e->texto = valor;
    }

    // Bank-specific box rules apply only when the variant turns them on.
    bool regraBanco(QStringView banco) const { return v.regrasBancoNasCaixas && codigo == banco; }

    // Only the separators differ: the unregistered form uses " - " around the bank name, and the
    // others a leading space and two spaces.
    QString tituloRelatorio() const
    {
        if (v.semRegistro)
            return u"Cobrança - "_s + t.NumeroDocumento() + u" - "_s + nomeBanco + u" - Sacado: "_s +
                   t.Sacado().Nome();
        return u" Cobrança - "_s + t.NumeroDocumento() + u"  "_s + nomeBanco + u" - Sacado: "_s +
               t.Sacado().Nome();
    }

    // The name label always gets the bank's name first. Every logo of the region is hidden, so
    // only the one the variant chooses below shows. A chosen logo may then clear the name.
    void preencherCabecalho(QStringView sufixo, bool comprovante)
    {
        ElementoFormulario& nome = f.Elemento(u"txtNomeBanco"_s + sufixo.toString());
        nome.texto = nomeBanco;
        RegiaoFormulario& regiao = regiaoDoSufixo(sufixo);
        for (auto& e : regiao.elementos) {
            if (e.tipo == TipoElemento::Logo)
                e.visivel = false;
        }
        switch (v.cabecalho) {
        case Cabecalho::PorBanco:
            logoPorBanco(regiao, nome, sufixo, comprovante);
            break;
        case Cabecalho::LogoProprio:
            mostrarLogoUnico(regiao, nome);
            break;
        case Cabecalho::Logo104:
            if (codigo == u"104")
                mostrarLogoUnico(regiao, nome);
            else
                nome.tamanhoFonte = 10;
            break;
        case Cabecalho::Geral399:
            mostrarLogo(regiao, u"*", false);
            break;
        }

        // Only the PorBanco header uses the code table. The others print the bank's code and
        // digit.
        texto(u"txtCodigoBanco"_s + sufixo.toString()) =
            v.cabecalho == Cabecalho::PorBanco ? textoCodigoBanco(t, comprovante) : codigoComDigito(t);

        // The 021 form keeps the caption as designed.
        ElementoFormulario* legendaLocal = f.LocalizarElemento(u"lblLocalPagamento"_s + sufixo.toString());
        switch (v.cabecalho) {
        case Cabecalho::PorBanco:
        case Cabecalho::Geral399:
            legendaLocal->texto = legendaLocalPagamento(t, nomeBanco);
            break;
        case Cabecalho::Logo104:
            legendaLocal->texto = u"Local de Pagamento"_s;
            break;
        case Cabecalho::LogoProprio:
            break;
        }

        ElementoFormulario& local = f.Elemento(u"txtLocalPagamento"_s + sufixo.toString());
        // Only bank 409 under the PorBanco header keeps the place of payment in its own case. All
        // others are upper-cased.
        const bool textoOriginal = v.cabecalho == Cabecalho::PorBanco && codigo == u"409";
        local.texto = textoOriginal ? t.LocalPagamento() : t.LocalPagamento().toUpper();
        // The delivery receipt keeps its designed size. Elsewhere, a variant value of 0 picks 7
        // for bank 001 and 8 for others, while the 021 form always uses 8.
        if (!comprovante) {
            local.tamanhoFonte = v.fonteLocalPagamento ? v.fonteLocalPagamento
                                                       : (codigo == u"001" ? 7 : 8);
        }
    }

    // "Entrega" is the delivery receipt. Other suffixes are matched against RegioesPrincipais, and
    // an unknown one throws.
    RegiaoFormulario& regiaoDoSufixo(QStringView sufixo)
    {
        if (sufixo == u"Entrega")
            return f.Regiao(kRegiaoComprovanteEntrega);
        for (const RegiaoPrincipal& p : RegioesPrincipais()) {
            if (p.sufixo == sufixo)
                return f.Regiao(p.regiao);
        }
        throw Error(u"Região desconhecida: "_s + sufixo.toString());
    }

    // Shows the logo of a bank ("*" the general one); true when the region has it.
    static bool mostrarLogo(RegiaoFormulario& regiao, QStringView banco, bool aFrente)
    {
        // Only the first logo of that bank code is shown. aFrente sets ordem 2, so it draws in
        // front of elements at the default 0.
        for (auto& e : regiao.elementos) {
            if (e.tipo == TipoElemento::Logo && e.logoBanco == banco) {
                e.visivel = true;
                if (aFrente)
                    e.ordem = 2;
                return true;
            }
        }
        return false;
    }

    // Shows every logo of the region whatever its code, and clears the name so that only the logos
    // show.
    static void mostrarLogoUnico(RegiaoFormulario& regiao, ElementoFormulario& nome)
    {
        for (auto& e : regiao.elementos) {
            if (e.tipo == TipoElemento::Logo)
                e.visivel = true;
        }
        nome.texto.clear();
    }

    // Bank 356 shows its own logo and 399 the general frame; both keep the name. Bank 594 gets the
    // text "ASA" at 19 pixels, drawn last, with its top set per region. Other banks show their
    // logo only when BancoTemLogo allows it and the region has one. Otherwise the name stays at
    // size 8 for 004 and 10 for the rest.
    void logoPorBanco(RegiaoFormulario& regiao, ElementoFormulario& nome, QStringView sufixo,
                      bool comprovante)
    {
        if (codigo == u"356" || codigo == u"399") {
            mostrarLogo(regiao, codigo == u"356" ? QStringView(codigo) : u"*", false);
            return;
        }
        if (codigo == u"594") {
            nome.texto = u"ASA"_s;
            nome.tamanhoFonte = 19;
            nome.ordem = 3;
            const int topo = sufixo == u"2" ? 1 : sufixo == u"Entrega" ? 5 : 4;
            nome.geometria.moveTop(topo);
            return;
        }
        if (BancoTemLogo(codigo, comprovante) && mostrarLogo(regiao, codigo, true)) {
            nome.texto.clear();
            return;
        }
        nome.tamanhoFonte = codigo == u"004" ? 8 : 10;
    }

    // Every box goes through definir. The 707 addition is applied here whatever the variant's name
    // rule. "REAL" is used only for 399 when the box rules are on.
    void preencherComprovante()
    {
        const bool b399 = codigo == u"399";
        definir(u"txtNomeCedenteEntrega"_s,
                t.Cedente().Nome().toUpper() +
                    (correspondente(t) == u"707" ? u" / BANCO DAYCOVAL S.A"_s : QString()));
        definir(u"txtAgenciaCodigoCedenteEntrega"_s, valores.AgenciaCodigoCedente);
        definir(u"txtSacadoNomeEntrega"_s, t.Sacado().Nome().toUpper());
        definir(u"txtNossoNumeroEntrega"_s, valores.NossoNumero);
        definir(u"txtDataVencimentoEntrega"_s, FormatarData(t.DataVencimento()));
        definir(u"txtNumeroDocumentoEntrega"_s, t.NumeroDocumento());
        definir(u"txtEspecieMoedaEntrega"_s, b399 && v.regrasBancoNasCaixas ? u"REAL"_s : u"R$"_s);
        definir(u"txtValorDocumentoEntrega"_s, FormatarValor(t.ValorDocumento()));
        definir(u"txtDataProcessamentoEntrega"_s, hoje);
    }

    // With SoFichaRegistro, the additions appear only in region "2".
    QString nomeBeneficiarioRegiao(QStringView sufixo) const
    {
        switch (v.nomeBeneficiario) {
        case NomeBeneficiario::Padrao:
            return nomeBeneficiario(t, true);
        case NomeBeneficiario::SoFichaRegistro:
            return nomeBeneficiario(t, sufixo == u"2");
        case NomeBeneficiario::SemRegistro:
            break;
        }
        return nomeBeneficiarioSemRegistro(t);
    }

    // Without an address element, only the name is set. The address is hidden when it is empty, or
    // for the 021 form in region "3". Then the name and its caption move to that region's
    // positions, and Elemento throws if either is missing.
    void preencherBeneficiario(const RegiaoPrincipal& p)
    {
        const QString s = p.sufixo.toString();
        definir(u"txtNomeCedente"_s + s, nomeBeneficiarioRegiao(p.sufixo));
        ElementoFormulario* endereco = f.LocalizarElemento(u"txtEnderecoCedente"_s + s);
        if (!endereco)
            return;
        endereco->texto = t.Cedente().EnderecoCedente();
        const bool semEndereco = endereco->texto.isEmpty() ||
                                 (v.nomeBeneficiario == NomeBeneficiario::SoFichaRegistro && s == u"3");
        if (!semEndereco)
            return;
        endereco->visivel = false;
        f.Elemento(u"txtNomeCedente"_s + s).geometria.moveTo(8, p.topoNomeSemEndereco);
        f.Elemento(u"lblNomeCedente"_s + s).geometria.moveTop(p.topoLegendaNomeSemEndereco);
    }

    void preencherCaixas(const RegiaoPrincipal& p)
    {
        const QString s = p.sufixo.toString();
        const bool b399 = regraBanco(u"399");
        // A title counts as unregistered when CobrancaRegistrada is 0. For bank 341 with the rules
        // on, that blanks the carteira, discount, credit and collected boxes and clears two
        // captions.
        const bool b341SemRegistro = regraBanco(u"341") && t.CobrancaRegistrada() == 0;
        const bool b399SemRegistro = b399 && t.CobrancaRegistrada() == 0;

        definir(u"txtDataVencimento"_s + s, FormatarData(t.DataVencimento()));
        preencherBeneficiario(p);
        definir(u"txtAgenciaCodigoCedente"_s + s, valores.AgenciaCodigoCedente);
        definir(u"txtDataDocumento"_s + s, FormatarData(t.DataDocumento()));
        definir(u"txtNumeroDocumento"_s + s, t.NumeroDocumento());
        definir(u"txtCIP"_s + s, valores.CIP);
        definir(u"txtEspecieDocumento"_s + s, b399 ? u"PD"_s : valores.EspecieDocumento);
        definir(u"txtAceite"_s + s, t.AceiteDocumento() == adSim ? u"S"_s : u"N"_s);
        definir(u"txtDataProcessamento"_s + s, hoje);
        definir(u"txtNossoNumero"_s + s, valores.NossoNumero);
        definir(u"txtUsoBanco"_s + s, valores.UsoBanco);

        QString carteira = valores.Carteira;
        // Under the 033 rules, carteira 101 is printed as "RCR".
        if (regraBanco(u"033") && carteira == u"101")
            carteira = u"RCR"_s;
        definir(u"txtCarteira"_s + s, b341SemRegistro ? QString() : carteira);
        definir(u"txtEspecieMoeda"_s + s, b399 ? u"REAL"_s : u"R$"_s);
        // These boxes are cleared outright, so a form never keeps their designed placeholder text.
        definir(u"txtQuantidadeMoeda"_s + s, {});
        definir(u"txtValorMoeda"_s + s, {});
        definir(u"txtValorDocumento"_s + s, FormatarValor(t.ValorDocumento()));
        definir(u"txtValorDescontoAbatimento"_s + s,
                b341SemRegistro ? QString() : valorSePositivo(t.DescontoAbatimento()));
        definir(u"txtValorDescontoAbatimentoB"_s + s, {});
        definir(u"txtValorMoraMulta"_s + s, {});
        definir(u"txtValorMoraMultaB"_s + s,
                b341SemRegistro ? QString() : valorSePositivo(t.ValorOutrosCreditos()));
        definir(u"txtValorCobrado"_s + s, b341SemRegistro ? QString() : valorSePositivo(t.ValorCobrado()));
        if (b341SemRegistro) {
            definir(u"lblOutrasDeducoes"_s + s, {});
            definir(u"lblOutrosAcrescimos"_s + s, {});
        }

        const TboPessoa& sacado = t.Sacado();
        const TboEndereco& e = sacado.Endereco();
        definir(u"txtSacadoNome"_s + s, sacado.Nome().toUpper());
        definir(u"txtSacadoRuaNumeroComplemento"_s + s, ruaNumeroComplemento(e));
        definir(u"txtSacadoCEPBairroCidadeEstado"_s + s, cepBairroCidadeEstado(e));
        definir(u"txtSacadoCPFCGC"_s + s, documentoPagador(sacado));
        definir(u"txtCodigoBaixa"_s + s, b399SemRegistro ? QString() : valores.NossoNumero);

        // The guarantor block is filled only when the form has its name box. The caption is
        // cleared when there is no guarantor. The number is always formatted as a CNPJ.
        if (f.LocalizarElemento(u"txtSacadoAvalistaNome"_s + s)) {
            const TboPessoa& avalista = t.SacadoAvalista();
            const bool tem = !avalista.Nome().isEmpty();
            if (!tem)
                definir(u"lblSacadoAvalista"_s + s, {});
            definir(u"txtSacadoAvalistaNome"_s + s, tem ? avalista.Nome().toUpper() : QString());
            definir(u"txtSacadoAvalistaCPFCGC"_s + s,
                    tem ? u"CNPJ: "_s + Cnpj::Formatar(avalista.NumeroCPFCGC())
                        : QString());
        }

        definir(u"lblInstrucoes"_s + s, legendaInstrucoes(p.sufixo));
        f.Elemento(u"txtInstrucoes"_s + s).linhas = instrucoes;
        // The ASBACE box is numbered by the suffix: an empty suffix is 1, and "2" gives
        // txtChaveASBACE2.
        definir(u"txtChaveASBACE"_s + QString::number(s.isEmpty() ? 1 : s.toInt()),
                u"CHAVE ASBACE: "_s + t.ChaveASBACE());

        // This comes last so that these values override the ones set above for the same boxes. The
        // two beneficiary address boxes take the street and the complement as stored.
        if (v.semRegistro) {
            definir(u"txtAceite"_s + s, {});
            definir(u"txtEspecieDocumento"_s + s, {});
            definir(u"txtDataProcessamento"_s + s, {});
            definir(u"txtCodigoBaixa"_s + s, {});
            definir(u"txtParcela"_s + s, t.Parcela());
            definir(u"txtCedenteRuaNumeroComplementoBairro"_s + s, t.Cedente().Endereco().Rua());
            definir(u"txtCedenteCEPEstado"_s + s, t.Cedente().Endereco().Complemento());
        }
    }

    // The beneficiary's account marked "S" switches to the guarantor's text. On the 104 form,
    // region "2" ends that caption with a period and the others do not.
    QString legendaInstrucoes(QStringView sufixo) const
    {
        const bool sacador = t.Cedente().ContaBancaria().BoletoResponsabilidade() == u"S";
        if (v.cabecalho == Cabecalho::Logo104) {
            if (!sacador)
                return u"Instruções (Texto de Responsabilidade do Beneficiário)"_s;
            return sufixo == u"2" ? u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)"_s
                                  : u"Instruções (Texto de Responsabilidade do Sacador/Avalista)"_s;
        }
        return sacador ? u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do Sacador/Avalista.)"_s
                       : u"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)"_s;
    }

    // The 104 form always shows txtLinhaDigitavel4. The others show txtLinhaDigitavel only when
    // the beneficiary chooses "1". The two receipt captions are swapped so that exactly one is
    // visible.
    void preencherTopoRecibo()
    {
        ElementoFormulario& linha =
            f.Elemento(v.linhaDigitavelNoRecibo ? u"txtLinhaDigitavel4" : u"txtLinhaDigitavel");
        const bool mostrar =
            v.linhaDigitavelNoRecibo || t.Cedente().LinhaDigitavelRecibPagador() == u"1";
        linha.texto = mostrar ? linhaDigitavel : QString();
        linha.visivel = mostrar;
        f.Elemento(u"lblReciboPagador").visivel = mostrar;
        f.Elemento(u"lblReciboSacado").visivel = !mostrar;
    }

    // Only variants with QR codes and regions that have the image take part. A shown code narrows
    // the instructions memo from 502 to 368 pixels and shrinks its font from 7 to 6. A hidden code
    // restores both values and empties the image.
    void preencherQrCode(QStringView sufixo)
    {
        ElementoFormulario* qr = f.LocalizarElemento(u"ImgQRCode"_s + sufixo.toString());
        if (!v.qrCode || !qr)
            return;
        ElementoFormulario& memo = f.Elemento(u"txtInstrucoes"_s + sufixo.toString());
        const QString& payload = t.QRCodePix().QrCode;
        const bool mostrar = t.EmissaoQrCode().Gerar == 1 && !payload.isEmpty();
        qr->visivel = mostrar;
        qr->imagem = mostrar ? ImagemQrCode(payload.toUtf8()) : QImage();
        memo.geometria.setWidth(mostrar ? 368 : 502);
        memo.tamanhoFonte = mostrar ? 6 : 7;
    }

    TboTitulo& t;
    FormularioBoleto& f;
    const Variante& v;
    // Filled at the start of executar and read by the later steps.
    ValoresBoleto valores;
    QStringList instrucoes;
    QString codigo;
    QString nomeBanco;
    QString hoje;
    QString linhaDigitavel;
    QImage barras;
};

} // namespace

// The unregistered form and bank 399 show only the beneficiary code. Other banks show
// "agência/código", such as "1234/5678". A registered title whose account has ImprimirDigitoBoleto
// 1 gets "-" and the check digit appended to its nosso número.
ValoresBoleto CalcularValoresBoleto(const TboTitulo& ATitulo, bool semRegistro)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    const QString codigo = codigoBanco(ATitulo);
    ValoresBoleto v;
    v.AgenciaCodigoCedente = semRegistro || codigo == u"399"
                                 ? cedente.CodigoCedente()
                                 : conta.CodigoAgencia() + u'/' + cedente.CodigoCedente();
    verificarNossoNumero(ATitulo.NossoNumero());
    v.NossoNumero = !semRegistro && conta.ImprimirDigitoBoleto() == 1
                        ? ATitulo.NossoNumero() + u'-' + ATitulo.CalcularDigitoNossoNumero()
                        : ATitulo.NossoNumero();
    v.Carteira = ATitulo.Carteira();
    v.CIP = conta.CIP();
    // Bank rules are looked up as "TboBanco" plus the mapped code. When they have a
    // FormatarBoleto, it receives the five values. Nothing else here sets EspecieDocumento or
    // UsoBanco.
    const TboBancoRegras* regras = RegistroBancos::localizar(u"TboBanco"_s + codigo);
    if (regras && regras->FormatarBoleto) {
        regras->FormatarBoleto(ATitulo, v.AgenciaCodigoCedente, v.NossoNumero, v.Carteira,
                               v.EspecieDocumento, v.UsoBanco);
    }
    return v;
}

// The title's own instructions come first only for bank 329 under a rule that asks for it;
// otherwise they follow the generated lines.
QStringList InstrucoesBoleto(const TboTitulo& ATitulo, RegraInstrucoes regra)
{
    const bool proprias329 =
        regra.proprias329Primeiro && codigoBanco(ATitulo) == u"329";
    QStringList linhas;
    if (proprias329)
        linhas += ATitulo.Instrucoes();
    // The protest, rebate, discount and interest lines are generated only when
    // GeraObsevacaoPadraoVariaveis is 1, and each only when its value or date is set.
    if (ATitulo.GeraObsevacaoPadraoVariaveis() == 1) {
        const TboTitulo& t = ATitulo;
        if (t.DataProtesto() != 0)
            linhas << u"Protestar em "_s + FormatarData(t.DataProtesto());
        if (!t.ValorAbatimento().isZero()) {
            // With no rebate date, the due date is used instead.
            const TDateTime ate = t.DataAbatimento() != 0 ? t.DataAbatimento() : t.DataVencimento();
            QString linha = u"Conceder abatimento de "_s + FormatarValorReais(t.ValorAbatimento());
            // Without either date there is none to print: the line ends
            // at the amount, like the discount line without its date.
            if (ate != 0)
                linha += u" para pagamento até "_s + FormatarData(ate);
            linhas << linha;
        }
        if (!t.ValorDesconto().isZero()) {
            QString linha = u"Conceder desconto de "_s + FormatarValorReais(t.ValorDesconto());
            if (t.DataDesconto() != 0)
                linha += u" para pagamento até "_s + FormatarData(t.DataDesconto());
            linhas << linha;
        }
        if (!t.ValorMoraJuros().isZero()) {
            QString linha = u"Cobrar juros de "_s + FormatarValorReais(t.ValorMoraJuros()) +
                            u" por dia de atraso"_s;
            if (t.DataMoraJuros() != 0)
                linha += u" para pagamento a partir de "_s + FormatarData(t.DataMoraJuros());
            linhas << linha;
        }
    }
    if (!proprias329)
        linhas += ATitulo.Instrucoes();
    // Correspondent 320 adds lines only when the rule asks for them. A count of 3 adds the line
    // about fiduciary assignment before the beneficiary's name with CNPJ and its address.
    if (regra.linhasCorrespondente320 > 0 && correspondente(ATitulo) == u"320") {
        const TboCedente& c = ATitulo.Cedente();
        if (regra.linhasCorrespondente320 == 3)
            linhas << u"Titulo cedido fiduciariamente, não pagar diretamente a "_s + c.RazaoSocial();
        linhas << c.RazaoSocial() + u" CNPJ: "_s + c.NumeroCPFCGC();
        linhas << enderecoBeneficiario320(ATitulo);
    }
    return linhas;
}

// Each entry point fills the form through one temporary Preenchimento with its class's variant.
void PrepararBoleto(TboTitulo& ATitulo, TBoleto& ABoleto)
{
    Preenchimento(ATitulo, ABoleto, kVarianteBoleto).executar();
}

void PrepararBoleto021(TboTitulo& ATitulo, TBoleto021& ABoleto021)
{
    Preenchimento(ATitulo, ABoleto021, kVariante021).executar();
}

void PrepararBoleto104(TboTitulo& ATitulo, TBoleto104& ABoleto104)
{
    Preenchimento(ATitulo, ABoleto104, kVariante104).executar();
}

void PrepararBoletoSemRegistro(TboTitulo& ATitulo, TBoletoSemRegistro& ABoleto)
{
    Preenchimento(ATitulo, ABoleto, kVarianteSemRegistro).executar();
}
