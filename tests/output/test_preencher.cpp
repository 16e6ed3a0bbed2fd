/*
 * Checks how FormularioPreenchido turns a title into a filled boleto form. It covers which regions
 * are on and how they fall on pages, which form class each bank and registration state gets, and
 * the text, visibility, geometry and font size of named elements. Most tests start from
 * tituloDeTeste(), change one or two fields, fill a new form and read elements by name. A box
 * drawn in more than one region has a name with a different suffix in each, and each is checked. A
 * bad nosso número raises Error or ConversionError from PrepararBoleto.
 */
#include "TituloDeTeste.h"

#include "boleto/output/FormulariosBoleto.h"
#include "boleto/output/PreencherBoleto.h"
#include "boleto/output/SaidaBoleto.h"
#include "common/Errors.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each call returns a new form, so tests call it again after changing the title.
std::unique_ptr<FormularioBoleto> preenchido(TboTitulo& titulo)
{
    return FormularioPreenchido(titulo);
}

QString texto(const FormularioBoleto& form, QStringView nome)
{
    return form.Elemento(nome).texto;
}

} // namespace

TEST(PreencherBoleto, RegioesImpressasConformeOTitulo)
{
    auto titulo = tituloDeTeste();
    auto padrao = preenchido(*titulo);
    // By default only the Recibo do Pagador and the Ficha de Compensação are printed.
    EXPECT_FALSE(padrao->Regiao(kRegiaoComprovanteEntrega).habilitada);
    EXPECT_TRUE(padrao->Regiao(kRegiaoReciboPagador).habilitada);
    EXPECT_FALSE(padrao->Regiao(kRegiaoFichaRegistro).habilitada);
    EXPECT_TRUE(padrao->Regiao(kRegiaoFichaCompensacao).habilitada);
    const auto umaPagina = padrao->Paginas();
    ASSERT_EQ(umaPagina.size(), 1u);
    ASSERT_EQ(umaPagina[0].size(), 2u);
    // With two regions the Ficha's top is 19 + 367 = 386, right under the Recibo.
    EXPECT_EQ(umaPagina[0][1].topo, 19 + 367) << "the Ficha moves up under the Recibo";

    // aSim and tSim turn on the delivery receipt and the registration slip, four regions in all.
    titulo->setImprimeComprovanteEntrega(aSim);
    titulo->setImprimeFichaRegistro(tSim);
    auto completo = preenchido(*titulo);
    const auto paginas = completo->Paginas();
    ASSERT_EQ(paginas.size(), 2u) << "four regions do not fit one A4 page";
    EXPECT_EQ(paginas[0].size(), 3u);
    // The Ficha is pushed alone onto the second page.
    EXPECT_EQ(paginas[1][0].regiao->nome, kRegiaoFichaCompensacao);
}

TEST(PreencherBoleto, NossoNumeroVazioZeroOuNaoNumerico)
{
    struct Caso {
        QString nossoNumero;
        QString mensagem;
        bool conversao;
    };
    // Blank and all-zero numbers of any length raise Error with the number in parentheses; a
    // non-digit raises ConversionError naming the text, even past 20 digits.
    const Caso casos[] = {
        {u""_s, u"Nosso Número em branco ou Inválido ()!"_s, false},
        {u"0000000"_s, u"Nosso Número em branco ou Inválido (0000000)!"_s, false},
        {u"12A"_s, u"'12A' não é um valor inteiro válido"_s, true},
        {QString(25, u'0'), u"Nosso Número em branco ou Inválido ("_s + QString(25, u'0') + u")!"_s, false},
        {u"1234567890123456789012x"_s, u"'1234567890123456789012x' não é um valor inteiro válido"_s, true},
    };
    for (const auto& c : casos) {
        auto titulo = tituloDeTeste();
        titulo->setNossoNumero(c.nossoNumero);
        TBoleto form;
        try {
            PrepararBoleto(*titulo, form);
            ADD_FAILURE() << "no error for " << qPrintable(c.nossoNumero);
        } catch (const ConversionError& e) {
            EXPECT_TRUE(c.conversao);
            EXPECT_EQ(e.message(), c.mensagem);
        } catch (const Error& e) {
            EXPECT_FALSE(c.conversao);
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
}

TEST(PreencherBoleto, NossoNumeroAlemDeUmInteiroDe64Bits)
{
    auto titulo = tituloDeTeste();
    titulo->setNossoNumero(u"1234567890123456789012"_s);
    // 22 digits exceed any 64-bit integer, yet computing the values must not throw.
    EXPECT_NO_THROW(CalcularValoresBoleto(*titulo, true));
}

TEST(PreencherBoleto, CaixasDoBanco341)
{
    auto titulo = tituloDeTeste();
    // 150000 cents shows as 1.500,00, and 500 cents of other credits shows as 5,00 in the
    // mora/multa box.
    titulo->setValorCobrado(Money::fromCents(150000));
    titulo->setValorOutrosCreditos(Money::fromCents(500));
    titulo->setAceiteDocumento(adSim);
    auto form = preenchido(*titulo);
    EXPECT_EQ(form->Classe(), u"TBoleto"_s);
    // The boxes are checked under both names, without a suffix and with 3.
    for (QStringView s : {u"", u"3"}) {
        const auto nome = [s](const char16_t* base) { return QString::fromUtf16(base) + s.toString(); };
        EXPECT_EQ(texto(*form, nome(u"txtAgenciaCodigoCedente")), u"1234/12345-6"_s);
        EXPECT_EQ(texto(*form, nome(u"txtNossoNumero")), u"109/12345678-4"_s);
        EXPECT_EQ(texto(*form, nome(u"txtCodigoBaixa")), u"109/12345678-4"_s);
        EXPECT_EQ(texto(*form, nome(u"txtCarteira")), u"109"_s);
        EXPECT_EQ(texto(*form, nome(u"txtEspecieDocumento")), u"DM"_s);
        EXPECT_EQ(texto(*form, nome(u"txtAceite")), u"S"_s);
        EXPECT_EQ(texto(*form, nome(u"txtDataVencimento")), u"10/01/2027"_s);
        EXPECT_EQ(texto(*form, nome(u"txtValorDocumento")), u"1.234,56"_s);
        EXPECT_EQ(texto(*form, nome(u"txtValorCobrado")), u"1.500,00"_s);
        EXPECT_EQ(texto(*form, nome(u"txtValorMoraMultaB")), u"5,00"_s);
        EXPECT_EQ(texto(*form, nome(u"txtValorDescontoAbatimento")), u""_s);
        // The individual payer's CPF gets its mask, CEP 80010000 becomes 80010-000, and district
        // and city are upper-cased.
        EXPECT_EQ(texto(*form, nome(u"txtSacadoCPFCGC")), u"CPF: 123.456.789-09"_s);
        EXPECT_EQ(texto(*form, nome(u"txtSacadoCEPBairroCidadeEstado")),
                  u"80010-000    CENTRO    CURITIBA    PR"_s);
        EXPECT_EQ(texto(*form, nome(u"txtCodigoBanco")), u"341-7"_s);
        EXPECT_EQ(texto(*form, nome(u"lblLocalPagamento")),
                  u"Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"_s);
    }
    EXPECT_EQ(form->TituloRelatorio(), u" Cobrança - NF9  Banco Itaú S.A. - Sacado: Maria da Silva"_s);
    EXPECT_TRUE(form->Elemento(u"imgBanco341_3").visivel) << "341 has a logo";
    EXPECT_EQ(texto(*form, u"txtNomeBanco3"), u""_s) << "the logo replaces the name";
    // The linha digitável is taken from the title's own bar code.
    EXPECT_EQ(texto(*form, u"txtLinhaDigitavel3"), titulo->CodigoBarra()->LinhaDigitavel());
    EXPECT_FALSE(form->Elemento(u"imgCodigoBarras3").imagem.isNull());

    // Without registration these boxes come out blank, including the unsuffixed carteira.
    titulo->setCobrancaRegistrada(0);
    auto semRegistro = preenchido(*titulo);
    for (QStringView nome : {u"txtCarteira3", u"txtValorCobrado3", u"txtValorMoraMultaB3",
                             u"lblOutrasDeducoes3", u"lblOutrosAcrescimos3", u"txtCarteira"}) {
        EXPECT_EQ(texto(*semRegistro, nome), u""_s) << qPrintable(nome.toString());
    }
}

TEST(PreencherBoleto, RegrasDeCabecalhoECaixasPorBanco)
{
    struct Caso {
        QString banco;
        QString correspondente;
        QString carteira;
        QString elemento;
        QString esperado;
        int fonte; // 0: not checked
    };
    // Each case sets bank, correspondent and carteira on the test title, then checks one element's
    // text and, when fonte is not 0, its font size; correspondent 707 appends its bank's name to
    // the beneficiary.
    const Caso casos[] = {
        {u"033"_s, {}, u"101"_s, u"txtCarteira3"_s, u"RCR"_s, 0},
        {u"594"_s, {}, u"1"_s, u"txtNomeBanco3"_s, u"ASA"_s, 19},
        {u"004"_s, {}, u"21"_s, u"txtNomeBanco3"_s, u"BANCO DO NORDESTE"_s, 8},
        {u"001"_s, {}, u"17"_s, u"txtNomeBanco3"_s, u"Banco do Brasil SA"_s, 10},
        {u"001"_s, {}, u"17"_s, u"txtLocalPagamento3"_s, u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s, 7},
        {u"237"_s, u"229"_s, u"09"_s, u"txtCodigoBanco3"_s, u"237-2"_s, 0},
        {u"237"_s, u"229"_s, u"09"_s, u"lblLocalPagamento3"_s, u"Local de Pagamento"_s, 0},
        {u"237"_s, u"707"_s, u"09"_s, u"txtNomeCedente3"_s, u"QUINTREL COMÉRCIO LTDA / BANCO DAYCOVAL S.A"_s, 0},
        {u"094"_s, {}, u"1"_s, u"txtCodigoBanco3"_s, u"094-1"_s, 0},
        {u"094"_s, {}, u"1"_s, u"txtCodigoBancoEntrega"_s, u"094-9"_s, 0},
        {u"748"_s, {}, u"1"_s, u"txtCodigoBanco"_s, u"748-X"_s, 0},
        {u"399"_s, {}, u"00"_s, u"txtEspecieMoeda3"_s, u"REAL"_s, 0},
        {u"399"_s, {}, u"00"_s, u"txtEspecieDocumento3"_s, u"PD"_s, 0},
        {u"104"_s, {}, u"14"_s, u"lblLocalPagamento3"_s, u"Local de Pagamento"_s, 0},
    };
    for (const auto& c : casos) {
        // Names the bank and element in any failure message.
        SCOPED_TRACE(qPrintable(c.banco + u' ' + c.elemento));
        auto titulo = tituloDeTeste(c.banco);
        titulo->Cedente().ContaBancaria().setBancoCorrespondente(c.correspondente);
        titulo->setCarteira(c.carteira);
        auto form = preenchido(*titulo);
        const ElementoFormulario& e = form->Elemento(c.elemento);
        EXPECT_EQ(e.texto, c.esperado);
        if (c.fonte) {
            EXPECT_EQ(e.tamanhoFonte, c.fonte);
        }
    }
}

TEST(PreencherBoleto, EscolhaDoFormulario)
{
    struct Caso {
        QString banco;
        int registrada;
        QString classe;
    };
    // The class follows bank and registration: unregistered 399 uses TBoletoSemRegistro, while 341
    // stays on TBoleto even unregistered.
    const Caso casos[] = {
        {u"399"_s, 0, u"TBoletoSemRegistro"_s}, {u"399"_s, 1, u"TBoleto"_s},
        {u"104"_s, 1, u"TBoleto104"_s},         {u"021"_s, 1, u"TBoleto021"_s},
        {u"341"_s, 0, u"TBoleto"_s},
    };
    for (const auto& c : casos) {
        auto titulo = tituloDeTeste(c.banco);
        titulo->setCobrancaRegistrada(c.registrada);
        EXPECT_EQ(CriarFormulario(*titulo)->Classe(), c.classe) << qPrintable(c.banco);
    }
}

TEST(PreencherBoleto, InstrucoesEmOrdemNoFormatoBrasileiro)
{
    // Under the C locale as well: the boleto is always written the Brazilian way.
    QLocale::setDefault(QLocale::c());
    auto titulo = tituloDeTeste();
    titulo->setGeraObsevacaoPadraoVariaveis(1);
    titulo->setInstrucoes({u"Não receber após 30 dias"_s});
    titulo->setDataProtesto(DayCount::encode(2027, 2, 1));
    titulo->setValorAbatimento(Money::fromCents(123456));
    titulo->setValorDesconto(Money::fromUnits(10));
    titulo->setValorMoraJuros(Money::fromCents(150));
    titulo->setDataMoraJuros(DayCount::encode(2027, 1, 11));
    // 123456 cents prints as R$ 1.234,56, fromUnits(10) as R$ 10,00 and 150 cents as R$ 1,50; the
    // generated lines come protest first and the title's own instruction last.
    const QStringList esperadas = {
        u"Protestar em 01/02/2027"_s,
        u"Conceder abatimento de R$ 1.234,56 para pagamento até 10/01/2027"_s,
        u"Conceder desconto de R$ 10,00"_s,
        u"Cobrar juros de R$ 1,50 por dia de atraso para pagamento a partir de 11/01/2027"_s,
        u"Não receber após 30 dias"_s,
    };
    auto form = preenchido(*titulo);
    EXPECT_EQ(form->Elemento(u"txtInstrucoes").linhas, esperadas);
    EXPECT_EQ(form->Elemento(u"txtInstrucoes3").linhas, esperadas);

    auto titulo329 = tituloDeTeste(u"329"_s);
    titulo329->setGeraObsevacaoPadraoVariaveis(1);
    titulo329->setInstrucoes({u"Própria"_s});
    titulo329->setValorDesconto(Money::fromUnits(10));
    titulo329->setDataDesconto(DayCount::encode(2027, 1, 5));
    // Correspondent 320 changes the order: the own instruction first, then the discount with its
    // date, then the assignment notice and the beneficiary's name, CNPJ and address.
    titulo329->Cedente().ContaBancaria().setBancoCorrespondente(u"320"_s);
    titulo329->Cedente().Endereco().setRua(u"Av. Brasil"_s);
    titulo329->Cedente().Endereco().setNumero(u"5"_s);
    titulo329->Cedente().Endereco().setCEP(u"80000000"_s);
    EXPECT_EQ(preenchido(*titulo329)->Elemento(u"txtInstrucoes3").linhas,
              (QStringList{u"Própria"_s, u"Conceder desconto de R$ 10,00 para pagamento até 05/01/2027"_s,
                           u"Titulo cedido fiduciariamente, não pagar diretamente a Quintrel Comércio Ltda"_s,
                           u"Quintrel Comércio Ltda CNPJ: 12345678000195"_s,
                           u"Av. Brasil, 5 - 80000000"_s}));
    // Restores the system locale so later tests do not run under C.
    QLocale::setDefault(QLocale::system());
}

TEST(PreencherBoleto, QrCodePixSoComTextoEPedido)
{
    struct Caso {
        int gerar;
        QString qrCode;
        bool mostra;
    };
    // The QR code shows only when generation is asked for and its text is not empty.
    const Caso casos[] = {{1, u"00020101021126"_s, true}, {1, {}, false}, {0, u"00020101021126"_s, false}};
    for (const auto& c : casos) {
        auto titulo = tituloDeTeste();
        titulo->EmissaoQrCode().Gerar = c.gerar;
        titulo->QRCodePix().QrCode = c.qrCode;
        auto form = preenchido(*titulo);
        for (QStringView s : {u"", u"2", u"3"}) {
            const auto& qr = form->Elemento(u"ImgQRCode"_s + s.toString());
            const auto& memo = form->Elemento(u"txtInstrucoes"_s + s.toString());
            EXPECT_EQ(qr.visivel, c.mostra);
            EXPECT_EQ(qr.imagem.isNull(), !c.mostra);
            // Showing the code narrows the instructions box from 502 to 368 and shrinks its font
            // from 7 to 6.
            EXPECT_EQ(memo.geometria.width(), c.mostra ? 368 : 502);
            EXPECT_EQ(memo.tamanhoFonte, c.mostra ? 6 : 7);
        }
    }
}

TEST(PreencherBoleto, LinhaDigitavelNoReciboQuandoPedida)
{
    auto titulo = tituloDeTeste();
    // By default the Recibo has no linha digitável and keeps the Sacado label.
    auto semLinha = preenchido(*titulo);
    EXPECT_FALSE(semLinha->Elemento(u"txtLinhaDigitavel").visivel);
    EXPECT_TRUE(semLinha->Elemento(u"lblReciboSacado").visivel);

    // The text "1" on the beneficiary asks for the line; the label then switches to Pagador.
    titulo->Cedente().setLinhaDigitavelRecibPagador(u"1"_s);
    auto comLinha = preenchido(*titulo);
    EXPECT_EQ(texto(*comLinha, u"txtLinhaDigitavel"), titulo->CodigoBarra()->LinhaDigitavel());
    EXPECT_TRUE(comLinha->Elemento(u"txtLinhaDigitavel").visivel);
    EXPECT_TRUE(comLinha->Elemento(u"lblReciboPagador").visivel);
    EXPECT_FALSE(comLinha->Elemento(u"lblReciboSacado").visivel);
}

TEST(PreencherBoleto, EnderecoDoBeneficiarioEAvalista)
{
    auto titulo = tituloDeTeste();
    auto semEndereco = preenchido(*titulo);
    // Without a beneficiary address its box is hidden and the name sits at 8,72; with one, the
    // name moves to 48,63.
    EXPECT_FALSE(semEndereco->Elemento(u"txtEnderecoCedente3").visivel);
    EXPECT_EQ(semEndereco->Elemento(u"txtNomeCedente3").geometria.topLeft(), QPoint(8, 72));
    EXPECT_EQ(texto(*semEndereco, u"lblSacadoAvalista3"), u""_s);

    titulo->Cedente().setEnderecoCedente(u"Rua A, 1 - Curitiba/PR"_s);
    titulo->SacadoAvalista().setNome(u"Avalista Ltda"_s);
    titulo->SacadoAvalista().setNumeroCPFCGC(u"11222333000181"_s);
    auto completo = preenchido(*titulo);
    EXPECT_TRUE(completo->Elemento(u"txtEnderecoCedente3").visivel);
    EXPECT_EQ(completo->Elemento(u"txtNomeCedente3").geometria.topLeft(), QPoint(48, 63));
    // The guarantor's name is upper-cased and its CNPJ masked as 11.222.333/0001-81.
    EXPECT_EQ(texto(*completo, u"txtSacadoAvalistaNome3"), u"AVALISTA LTDA"_s);
    EXPECT_EQ(texto(*completo, u"txtSacadoAvalistaCPFCGC"), u"CNPJ: 11.222.333/0001-81"_s);
}

// A CNPJ prints its letters in place, upper-cased, whatever its
// punctuation; the payer's CPF keeps its own mask.
TEST(PreencherBoleto, CnpjAlfanumericoDoPagadorEDoAvalista)
{
    auto titulo = tituloDeTeste();
    titulo->Sacado().setTipoInscricao(tiPessoaJuridica);
    titulo->Sacado().setNumeroCPFCGC(u"12.abc.345/01de-35"_s);
    titulo->SacadoAvalista().setNome(u"Avalista Ltda"_s);
    titulo->SacadoAvalista().setNumeroCPFCGC(u"A1B2C3D4E5F668"_s);
    auto form = preenchido(*titulo);
    for (const QString& s : {u""_s, u"3"_s}) {
        EXPECT_EQ(texto(*form, u"txtSacadoCPFCGC"_s + s), u"CNPJ: 12.ABC.345/01DE-35"_s);
        EXPECT_EQ(texto(*form, u"txtSacadoAvalistaCPFCGC"_s + s), u"CNPJ: A1.B2C.3D4/E5F6-68"_s);
    }
}

TEST(PreencherBoleto, DiferencasDosOutrosFormularios)
{
    // Bank 021 with carteira 11 uses TBoleto021: a Banestes image instead of the name, an ASBACE
    // key line, its own place-of-payment text and no QR element at all.
    auto banestes = tituloDeTeste(u"021"_s);
    banestes->setCarteira(u"11"_s);
    auto f021 = preenchido(*banestes);
    EXPECT_EQ(f021->Classe(), u"TBoleto021"_s);
    EXPECT_TRUE(f021->Elemento(u"imgNomeBancoBanestes3").visivel);
    EXPECT_EQ(texto(*f021, u"txtNomeBanco3"), u""_s);
    EXPECT_EQ(texto(*f021, u"txtChaveASBACE3"), u"CHAVE ASBACE: "_s + banestes->ChaveASBACE());
    EXPECT_FALSE(banestes->ChaveASBACE().isEmpty());
    EXPECT_EQ(texto(*f021, u"lblLocalPagamento3"),
              u"Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"_s);
    // LocalizarElemento gives nullptr when the form has no element of that name.
    EXPECT_EQ(f021->LocalizarElemento(u"ImgQRCode3"), nullptr);

    auto caixa = tituloDeTeste(u"104"_s);
    caixa->setCarteira(u"14"_s);
    // Bank 104 with carteira 14 has no CIP box and its own label wording; the two instruction
    // labels differ only in the final period.
    caixa->Cedente().ContaBancaria().setBoletoResponsabilidade(u"S"_s);
    auto f104 = preenchido(*caixa);
    EXPECT_EQ(f104->Classe(), u"TBoleto104"_s);
    EXPECT_EQ(f104->LocalizarElemento(u"txtCIP3"), nullptr);
    EXPECT_EQ(texto(*f104, u"lblValorMoraMulta3"), u"(+) Mora/Multa/Juros"_s);
    EXPECT_EQ(texto(*f104, u"lblInstrucoes2"), u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)"_s);
    EXPECT_EQ(texto(*f104, u"lblInstrucoes3"), u"Instruções (Texto de Responsabilidade do Sacador/Avalista)"_s);
    EXPECT_EQ(texto(*f104, u"txtLinhaDigitavel4"), caixa->CodigoBarra()->LinhaDigitavel())
        << "always on the Recibo";
    // The element found through the Recibo region is the same object the form returns.
    EXPECT_EQ(f104->Regiao(kRegiaoReciboPagador).localizar(u"txtLinhaDigitavel4"),
              &f104->Elemento(u"txtLinhaDigitavel4"));
    EXPECT_FALSE(f104->Elemento(u"lblReciboSacado").visivel);

    auto hsbc = tituloDeTeste(u"399"_s);
    hsbc->setCobrancaRegistrada(0);
    hsbc->setParcela(u"2/3"_s);
    // Unregistered 399 with a parcel takes the SemRegistro form, which prints "Cedente", the
    // unmasked CNPJ beside the name, and leaves aceite and baixa empty.
    hsbc->setNossoNumero(u"1234567890123"_s);
    hsbc->Cedente().ContaBancaria().setImprimirDigitoBoleto(1);
    auto fSemRegistro = preenchido(*hsbc);
    EXPECT_EQ(fSemRegistro->Classe(), u"TBoletoSemRegistro"_s);
    EXPECT_EQ(texto(*fSemRegistro, u"txtParcela3"), u"2/3"_s);
    EXPECT_EQ(texto(*fSemRegistro, u"lblNomeCedente3"), u"Cedente"_s);
    EXPECT_EQ(texto(*fSemRegistro, u"txtNomeCedente3"), u"QUINTREL COMÉRCIO LTDA      CNPJ: 12345678000195"_s);
    EXPECT_EQ(texto(*fSemRegistro, u"txtAceite3"), u""_s);
    EXPECT_EQ(texto(*fSemRegistro, u"txtCodigoBaixa3"), u""_s);
    EXPECT_EQ(texto(*fSemRegistro, u"txtEspecieMoeda3"), u"REAL"_s);
    EXPECT_TRUE(fSemRegistro->Elemento(u"imgNomeBanco03").visivel) << "the general mark";
    EXPECT_EQ(texto(*fSemRegistro, u"txtNomeBanco3"), u"HSBC"_s);
    // Unlike the 341 title, this one has no leading space, single separators and the bank's short
    // name.
    EXPECT_EQ(fSemRegistro->TituloRelatorio(), u"Cobrança - NF9 - HSBC - Sacado: Maria da Silva"_s);
}

TEST(PreencherBoleto, DataZeroImprimeCaixaVazia)
{
    // Every form, every region: a title without document or due date.
    struct Caso {
        QString banco;
        QString carteira;
        int registrada;
    };
    // One case per form class: 341, 021, 104 and unregistered 399.
    const Caso casos[] = {{u"341"_s, u"109"_s, 1}, {u"021"_s, u"11"_s, 1}, {u"104"_s, u"14"_s, 1},
                          {u"399"_s, u"00"_s, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.banco));
        auto titulo = tituloDeTeste(c.banco);
        titulo->setCarteira(c.carteira);
        titulo->setCobrancaRegistrada(c.registrada);
        // Zero dates, with all four regions and generated instructions on, so every date box and
        // instruction gets filled.
        titulo->setDataDocumento(0);
        titulo->setDataVencimento(0);
        titulo->setImprimeComprovanteEntrega(aSim);
        titulo->setImprimeFichaRegistro(tSim);
        titulo->setGeraObsevacaoPadraoVariaveis(1);
        titulo->setValorAbatimento(Money::fromUnits(10));
        auto form = preenchido(*titulo);
        for (const RegiaoFormulario& regiao : form->Regioes()) {
            for (const ElementoFormulario& e : regiao.elementos) {
                // A zero date must never come out as a date in 1899, whether in single-line text
                // or in any line of a multi-line element.
                EXPECT_FALSE(e.texto.contains(u"1899")) << qPrintable(e.nome + u": "_s + e.texto);
                for (const QString& linha : e.linhas)
                    EXPECT_FALSE(linha.contains(u"1899")) << qPrintable(e.nome + u": "_s + linha);
            }
        }
        for (QStringView nome : {u"txtDataVencimento3", u"txtDataDocumento3", u"txtDataVencimento2"})
            EXPECT_EQ(texto(*form, nome), u""_s) << qPrintable(nome.toString());
        // The abatimento line drops its "para pagamento até" part when there is no due date.
        EXPECT_EQ(form->Elemento(u"txtInstrucoes3").linhas, QStringList{u"Conceder abatimento de R$ 10,00"_s});
    }
    auto titulo = tituloDeTeste();
    titulo->setDataVencimento(0);
    titulo->setImprimeComprovanteEntrega(aSim);
    // The delivery receipt's own due-date box, checked on 341.
    EXPECT_EQ(texto(*preenchido(*titulo), u"txtDataVencimentoEntrega"), u""_s);
}

TEST(PreencherBoleto, EnderecoSoComAsPartesPresentes)
{
    struct Caso {
        QString rua, numero, complemento, cep, bairro, cidade, estado;
        QString linhaRua;
        QString linhaCidade;
    };
    // Cases: all empty; blanks only, which count as absent; street with complement and city with
    // state; number with CEP and district. Present parts are upper-cased and joined with three
    // spaces on the street line and four on the city line, with nothing left where a part is
    // missing.
    const Caso casos[] = {
        {{}, {}, {}, {}, {}, {}, {}, u""_s, u""_s},
        {u"  "_s, u" "_s, {}, u"  "_s, {}, {}, {}, u""_s, u""_s},
        {u"Rua A"_s, {}, u"fundos"_s, {}, {}, u"Vitória"_s, u"ES"_s, u"RUA A   FUNDOS"_s, u"VITÓRIA    ES"_s},
        {{}, u"10"_s, {}, u"29000000"_s, u"Centro"_s, {}, {}, u"10"_s, u"29000-000    CENTRO"_s},
    };
    // The same expectations hold on the 341 form and on 021's own form.
    for (const char* banco : {"341", "021"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(qPrintable(QString::fromLatin1(banco) + u' ' + c.linhaRua + u'|' + c.linhaCidade));
            auto titulo = tituloDeTeste(QString::fromLatin1(banco));
            titulo->setCarteira(u"11"_s);
            TboEndereco& e = titulo->Sacado().Endereco();
            e.setRua(c.rua);
            e.setNumero(c.numero);
            e.setComplemento(c.complemento);
            e.setCEP(c.cep);
            e.setBairro(c.bairro);
            e.setCidade(c.cidade);
            e.setEstado(c.estado);
            auto form = preenchido(*titulo);
            for (QStringView s : {u"", u"3"}) {
                EXPECT_EQ(texto(*form, u"txtSacadoRuaNumeroComplemento"_s + s.toString()), c.linhaRua);
                EXPECT_EQ(texto(*form, u"txtSacadoCEPBairroCidadeEstado"_s + s.toString()), c.linhaCidade);
            }
        }
    }

    // The beneficiary's address among the instructions of correspondent 320.
    auto titulo = tituloDeTeste();
    titulo->Cedente().ContaBancaria().setBancoCorrespondente(u"320"_s);
    // With correspondent 320 the last instruction line is the beneficiary's city and state, empty
    // while both are blank, and keeps its case.
    EXPECT_EQ(preenchido(*titulo)->Elemento(u"txtInstrucoes3").linhas.constLast(), u""_s);
    titulo->Cedente().Endereco().setCidade(u"Curitiba"_s);
    titulo->Cedente().Endereco().setEstado(u"PR"_s);
    EXPECT_EQ(preenchido(*titulo)->Elemento(u"txtInstrucoes3").linhas.constLast(), u"Curitiba PR"_s);
}
