/*
 * Tests the title model: its defaults, the bank code and its digit, field truncation, copying
 * through Assign, and the title list that owns its items. preencher gives every field a distinct
 * value so the Assign test can tell which fields are copied and which keep the target's own value.
 * The list tests check ownership by comparing object addresses.
 */
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/TboTituloList.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Modelo, ValoresIniciais) {
    const TboTitulo titulo;
    EXPECT_EQ(titulo.TipoOcorrencia(), toRemessaRegistrar);
    EXPECT_EQ(titulo.EspecieDocumento(), edRecibo);
    EXPECT_EQ(titulo.AceiteDocumento(), adNao);
    EXPECT_EQ(titulo.ImprimeComprovanteEntrega(), aNao);
    EXPECT_EQ(titulo.ImprimeFichaRegistro(), tNao);
    EXPECT_EQ(titulo.EmissaoBoleto(), ebClienteEmite);
    // Some defaults are plain integers rather than enumerators: registered billing 1, identifier
    // type 4, print type 0.
    EXPECT_EQ(titulo.CobrancaRegistrada(), 1);
    EXPECT_EQ(titulo.TipoIdentificadorBoleto(), 4);
    EXPECT_EQ(titulo.TipoImpressaoBoleto(), 0);
    EXPECT_EQ(titulo.LocalPagamento(), u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s);
    EXPECT_EQ(titulo.DataVencimento(), 0);
    EXPECT_TRUE(titulo.ValorDocumento().isZero());
    EXPECT_EQ(titulo.Sacado().TipoInscricao(), tiPessoaFisica);
    EXPECT_FALSE(titulo.Cedente().Cedente7posicoes());
    EXPECT_EQ(titulo.EmissaoQrCode().Gerar, 0);

    const TboCobranca cobranca;
    EXPECT_EQ(cobranca.LayoutArquivo(), laCNAB400);
    EXPECT_EQ(cobranca.TipoMovimento(), tmRetorno);
    EXPECT_EQ(cobranca.Titulos().Count(), 0);
}

TEST(Modelo, CodigoEDigitoDoBanco) {
    // Codes are padded to three digits and longer ones keep their last three; an all-zero or empty
    // code is stored as empty with an empty digit. The digits for 341, 237, 001 and 104 match
    // Modulo11 with base 9 in the module tests.
    const std::tuple<QString, QString, QString> casos[] = {
        {u"41"_s, u"041"_s, u"8"_s},  {u"1"_s, u"001"_s, u"9"_s},   {u"000"_s, u""_s, u""_s},
        {u"0"_s, u""_s, u""_s},       {u""_s, u""_s, u""_s},        {u"12345"_s, u"345"_s, u"0"_s},
        {u"237"_s, u"237"_s, u"2"_s}, {u"104"_s, u"104"_s, u"0"_s}, {u"341"_s, u"341"_s, u"7"_s},
    };
    for (const auto& [escrito, guardado, digito] : casos) {
        TboBanco banco;
        banco.setCodigo(escrito);
        EXPECT_EQ(banco.Codigo(), guardado) << escrito.toStdString();
        EXPECT_EQ(banco.Digito(), digito) << escrito.toStdString();
    }
}

// The state is cut to 2 characters and the postal code to 8, keeping the left end.
TEST(Modelo, EstadoECepSaoCortados) {
    TboEndereco endereco;
    endereco.setEstado(u"SPX"_s);
    endereco.setCEP(u"123456789"_s);
    EXPECT_EQ(endereco.Estado(), u"SP"_s);
    EXPECT_EQ(endereco.CEP(), u"12345678"_s);
}

namespace {

// Dates 1 to 10 and values 101 to 110 cents are set in the order the Assign test reads them back,
// so each array index maps to one field.
void preencher(TboTitulo& t) {
    t.setTipoOcorrencia(toRetornoLiquidado);
    t.setOcorrenciaOriginal(u"06"_s);
    t.setMotivoRejeicaoComando(u"MR"_s);
    t.setLocalPagamento(u"LP"_s);
    t.setSeuNumero(u"SN"_s);
    t.setNossoNumero(u"123"_s);
    t.setNumeroDocumento(u"ND"_s);
    t.setCarteira(u"109"_s);
    t.setAceiteDocumento(adSim);
    t.setImprimeComprovanteEntrega(aSim);
    t.setImprimeFichaRegistro(tSim);
    t.setEspecieDocumento(edFatura);
    t.setDataProcessamento(1);
    t.setDataDocumento(2);
    t.setDataVencimento(3);
    t.setDataOcorrencia(4);
    t.setDataCredito(5);
    t.setDataAbatimento(6);
    t.setDataDesconto(7);
    t.setDataMoraJuros(8);
    t.setDataProtesto(9);
    t.setDataBaixa(10);
    t.setValorDocumento(Money::fromCents(101));
    t.setValorDespesaCobranca(Money::fromCents(102));
    t.setValorAbatimento(Money::fromCents(103));
    t.setValorDesconto(Money::fromCents(104));
    t.setValorMoraJuros(Money::fromCents(105));
    t.setValorIOF(Money::fromCents(106));
    t.setValorOutrasDespesas(Money::fromCents(107));
    t.setValorOutrosCreditos(Money::fromCents(108));
    t.setDescontoAbatimento(Money::fromCents(109));
    t.setValorCobrado(Money::fromCents(110));
    t.setInstrucoes({u"linha 1"_s, u"linha 2"_s});
    t.setEmissaoBoleto(ebBancoEmite);
    t.setParcela(u"2"_s);
    t.setTipoIdentificadorBoleto(7);
    t.setCobrancaRegistrada(0);
    t.setGeraObsevacaoPadraoVariaveis(1);
    t.setDataJuliana(u"1234"_s);
    t.setChaveASBACE(u"chave"_s);
    t.setTipoImpressaoBoleto(2);
    t.EmissaoQrCode().ChavePIX = u"chave-pix"_s;
    t.QRCodePix().IdTX = u"txid"_s;

    TboCedente& c = t.Cedente();
    c.setTipoInscricao(tiPessoaJuridica);
    c.setNumeroCPFCGC(u"12345678000195"_s);
    c.setNome(u"Cedente"_s);
    c.setEnderecoCedente(u"Rua A, 1"_s);
    c.setRazaoSocial(u"Cedente Ltda"_s);
    c.Endereco().setCidade(u"Vitória"_s);
    c.Endereco().setCEP(u"29000000"_s);
    c.setCodigoConvenio(u"1234567"_s);
    c.setCodigoCedente(u"12345"_s);
    c.setDigitoCodigoCedente(u"6"_s);
    c.setLinhaDigitavelRecibPagador(u"1"_s);
    c.setCedente7posicoes(true);
    c.setIdentificacaoEmpresa(u"IE"_s);
    c.setCodigoEmpresaBanco(u"CEB"_s);

    TboContaBancaria& conta = c.ContaBancaria();
    conta.Banco().setCodigo(u"341"_s);
    conta.setCodigoAgencia(u"1234"_s);
    conta.setDigitoAgencia(u"1"_s);
    conta.setPostoAgencia(u"02"_s);
    conta.setNumeroConta(u"56789"_s);
    conta.setDigitoConta(u"3"_s);
    conta.setNomeCliente(u"Cliente"_s);
    conta.setTipoConta(u"TC"_s);
    conta.setUsoBanco(u"UB"_s);
    conta.setTipoContrato(u"01"_s);
    conta.setNumeroContrato(u"1234567"_s);
    conta.setDigitoContrato(u"8"_s);
    conta.setBancoCorrespondente(u"422"_s);
    conta.setCodigoAgenciaCorrespondente(u"99"_s);
    conta.setDigitoAgenciaCorrespondente(u"9"_s);
    conta.setNumeroContaCorrespondente(u"999"_s);
    conta.setDigitoContaCorrespondente(u"9"_s);
    conta.setCIP(u"130"_s);
    conta.setBoletoResponsabilidade(u"S"_s);
    conta.setImprimirDigitoBoleto(1);
    conta.setNossoNumeroRegraPadrao(1);

    t.Sacado().setNome(u"Sacado"_s);
    t.Sacado().Endereco().setEstado(u"ES"_s);
    t.SacadoAvalista().setNome(u"Avalista"_s);
}

} // namespace

TEST(Modelo, AssignCopiaOsDadosDoTituloENaoOsDeOutrasPartes) {
    TboTitulo origem;
    preencher(origem);
    TboTitulo copia;
    copia.Assign(origem);

    EXPECT_EQ(copia.TipoOcorrencia(), toRetornoLiquidado);
    EXPECT_EQ(copia.OcorrenciaOriginal(), u"06"_s);
    EXPECT_EQ(copia.MotivoRejeicaoComando(), u"MR"_s);
    EXPECT_EQ(copia.LocalPagamento(), u"LP"_s);
    EXPECT_EQ(copia.SeuNumero(), u"SN"_s);
    EXPECT_EQ(copia.NossoNumero(), u"123"_s);
    EXPECT_EQ(copia.NumeroDocumento(), u"ND"_s);
    EXPECT_EQ(copia.Carteira(), u"109"_s);
    EXPECT_EQ(copia.AceiteDocumento(), adSim);
    EXPECT_EQ(copia.ImprimeComprovanteEntrega(), aSim);
    EXPECT_EQ(copia.ImprimeFichaRegistro(), tSim);
    EXPECT_EQ(copia.EspecieDocumento(), edFatura);
    const TDateTime datas[] = {copia.DataProcessamento(), copia.DataDocumento(),
                               copia.DataVencimento(),    copia.DataOcorrencia(),
                               copia.DataCredito(),       copia.DataAbatimento(),
                               copia.DataDesconto(),      copia.DataMoraJuros(),
                               copia.DataProtesto(),      copia.DataBaixa()};
    // datas[i] must be i + 1, matching the order of the dates in preencher.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(datas[i], i + 1);
    const Money valores[] = {copia.ValorDocumento(),      copia.ValorDespesaCobranca(),
                             copia.ValorAbatimento(),     copia.ValorDesconto(),
                             copia.ValorMoraJuros(),      copia.ValorIOF(),
                             copia.ValorOutrasDespesas(), copia.ValorOutrosCreditos(),
                             copia.DescontoAbatimento(),  copia.ValorCobrado()};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(valores[i], Money::fromCents(101 + i));
    EXPECT_EQ(copia.Instrucoes(), (QStringList{u"linha 1"_s, u"linha 2"_s}));
    EXPECT_EQ(copia.EmissaoBoleto(), ebBancoEmite);
    EXPECT_EQ(copia.Parcela(), u"2"_s);
    EXPECT_EQ(copia.TipoIdentificadorBoleto(), 7);
    EXPECT_EQ(copia.CobrancaRegistrada(), 0);
    EXPECT_EQ(copia.GeraObsevacaoPadraoVariaveis(), 1);

    // Not copied: these stay the target's own.
    EXPECT_EQ(copia.DataJuliana(), u""_s);
    EXPECT_EQ(copia.ChaveASBACE(), u""_s);
    EXPECT_EQ(copia.TipoImpressaoBoleto(), 0);
    EXPECT_EQ(copia.EmissaoQrCode().ChavePIX, u""_s);
    EXPECT_EQ(copia.QRCodePix().IdTX, u""_s);

    const TboCedente& c = copia.Cedente();
    EXPECT_EQ(c.TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(c.NumeroCPFCGC(), u"12345678000195"_s);
    EXPECT_EQ(c.Nome(), u"Cedente"_s);
    EXPECT_EQ(c.EnderecoCedente(), u"Rua A, 1"_s);
    EXPECT_EQ(c.RazaoSocial(), u"Cedente Ltda"_s);
    EXPECT_EQ(c.Endereco().Cidade(), u"Vitória"_s);
    EXPECT_EQ(c.Endereco().CEP(), u"29000000"_s);
    EXPECT_EQ(c.CodigoConvenio(), u"1234567"_s);
    EXPECT_EQ(c.CodigoCedente(), u"12345"_s);
    EXPECT_EQ(c.DigitoCodigoCedente(), u"6"_s);
    EXPECT_EQ(c.LinhaDigitavelRecibPagador(), u"1"_s);
    EXPECT_TRUE(c.Cedente7posicoes());
    // Both company identifiers were set in preencher and must come out empty.
    EXPECT_EQ(c.IdentificacaoEmpresa(), u""_s);
    EXPECT_EQ(c.CodigoEmpresaBanco(), u""_s);

    const TboContaBancaria& conta = c.ContaBancaria();
    EXPECT_EQ(conta.Banco().Codigo(), u"341"_s);
    EXPECT_EQ(conta.CodigoAgencia(), u"1234"_s);
    EXPECT_EQ(conta.DigitoAgencia(), u"1"_s);
    EXPECT_EQ(conta.PostoAgencia(), u"02"_s);
    EXPECT_EQ(conta.NumeroConta(), u"56789"_s);
    EXPECT_EQ(conta.DigitoConta(), u"3"_s);
    EXPECT_EQ(conta.NomeCliente(), u"Cliente"_s);
    EXPECT_EQ(conta.TipoConta(), u"TC"_s);
    EXPECT_EQ(conta.UsoBanco(), u"UB"_s);
    EXPECT_EQ(conta.TipoContrato(), u"01"_s);
    EXPECT_EQ(conta.NumeroContrato(), u"1234567"_s);
    EXPECT_EQ(conta.DigitoContrato(), u"8"_s);
    // The correspondent-bank fields, CIP, responsibility and the two integer flags are set in
    // preencher but expected blank or zero in the copy.
    EXPECT_EQ(conta.BancoCorrespondente(), u""_s);
    EXPECT_EQ(conta.CodigoAgenciaCorrespondente(), u""_s);
    EXPECT_EQ(conta.DigitoAgenciaCorrespondente(), u""_s);
    EXPECT_EQ(conta.NumeroContaCorrespondente(), u""_s);
    EXPECT_EQ(conta.DigitoContaCorrespondente(), u""_s);
    EXPECT_EQ(conta.CIP(), u""_s);
    EXPECT_EQ(conta.BoletoResponsabilidade(), u""_s);
    EXPECT_EQ(conta.ImprimirDigitoBoleto(), 0);
    EXPECT_EQ(conta.NossoNumeroRegraPadrao(), 0);

    EXPECT_EQ(copia.Sacado().Nome(), u"Sacado"_s);
    EXPECT_EQ(copia.Sacado().Endereco().Estado(), u"ES"_s);
    EXPECT_EQ(copia.SacadoAvalista().Nome(), u"Avalista"_s);

    // The sub-objects are copied, not shared.
    origem.Cedente().setNome(u"Outro"_s);
    origem.Cedente().ContaBancaria().Banco().setCodigo(u"237"_s);
    // Changing the source after Assign leaves the copy untouched, which shows the copy holds its
    // own person, account and bank objects.
    EXPECT_EQ(copia.Cedente().Nome(), u"Cedente"_s);
    EXPECT_EQ(copia.Cedente().ContaBancaria().Banco().Codigo(), u"341"_s);
}

// A copy from a title that never had a guarantor or a payer's account
// blanks them, and references to the parts stay valid.
TEST(Modelo, AssignDeTituloSemAvalistaLimpaEMantemAsPartes) {
    // The addresses taken here are compared after Assign to show the parts are overwritten in
    // place, not replaced.
    TboTitulo destino;
    TboPessoa& avalista = destino.SacadoAvalista();
    avalista.setNome(u"Avalista"_s);
    avalista.ContaBancaria().Banco().setCodigo(u"341"_s);
    TboContaBancaria& contaSacado = destino.Sacado().ContaBancaria();
    contaSacado.setNumeroConta(u"123"_s);

    // Reading the guarantor and the payer's bank of a const empty title already shows blank
    // values.
    const TboTitulo vazio;
    EXPECT_EQ(vazio.SacadoAvalista().Nome(), u""_s);
    EXPECT_EQ(vazio.Sacado().ContaBancaria().Banco().Codigo(), u""_s);
    destino.Assign(vazio);

    EXPECT_EQ(&destino.SacadoAvalista(), &avalista);
    EXPECT_EQ(&destino.Sacado().ContaBancaria(), &contaSacado);
    EXPECT_EQ(avalista.Nome(), u""_s);
    EXPECT_EQ(avalista.ContaBancaria().Banco().Codigo(), u""_s);
    EXPECT_EQ(contaSacado.NumeroConta(), u""_s);
    // The blank parts the empty title showed are untouched.
    EXPECT_EQ(vazio.SacadoAvalista().Nome(), u""_s);
}

TEST(Modelo, CedenteRecebeDeUmaPessoaSoOsDadosDePessoa) {
    TboCedente cedente;
    cedente.setCodigoCedente(u"777"_s);
    TboPessoa pessoa;
    pessoa.setNome(u"Pessoa"_s);
    // Through the base reference, a plain person source copies only person data and the code 777
    // survives; a cedente source also carries its cedente code, 888.
    TboPessoa& comoPessoa = cedente;
    comoPessoa.Assign(pessoa);
    EXPECT_EQ(cedente.Nome(), u"Pessoa"_s);
    EXPECT_EQ(cedente.CodigoCedente(), u"777"_s);

    TboCedente outro;
    outro.setCodigoCedente(u"888"_s);
    comoPessoa.Assign(outro);
    EXPECT_EQ(cedente.CodigoCedente(), u"888"_s);
}

namespace {

// An empty subclass, so FindInstanceOf can tell an exact type match from a derived one.
struct TituloDerivado : TboTitulo {};

} // namespace

TEST(Modelo, ListaDeTitulosPossuiSeusItens) {
    TboTitulo original;
    original.setNossoNumero(u"1"_s);
    TboTituloList lista;
    // Add stores its own copy of the title and returns the new index; the same title added twice
    // gives two separate items.
    EXPECT_EQ(lista.Add(original), 0);
    EXPECT_EQ(lista.Add(original), 1);
    TboTitulo* primeiro = &lista.GetItem(0);
    TboTitulo* segundo = &lista.GetItem(1);
    EXPECT_NE(primeiro, segundo);
    EXPECT_NE(primeiro, &original);
    // IndexOf compares addresses, so the original title is not found.
    EXPECT_EQ(lista.IndexOf(&original), -1);

    // Remove returns the index of the removed item, and the remaining item moves to index 0.
    EXPECT_EQ(lista.Remove(primeiro), 0);
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.IndexOf(segundo), 0);
    EXPECT_EQ(lista.GetItem(0).NossoNumero(), u"1"_s);
    EXPECT_EQ(lista.Remove(&original), -1);

    // Giving the list its own title again must neither free nor duplicate it.
    lista.SetItem(0, std::unique_ptr<TboTitulo>(segundo));
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.GetItem(0).NossoNumero(), u"1"_s);

    auto derivado = std::make_unique<TituloDerivado>();
    TboTitulo* ponteiroDerivado = derivado.get();
    // Insert takes ownership of the pointer and places it at the given index.
    lista.Insert(0, std::move(derivado));
    EXPECT_EQ(lista.IndexOf(ponteiroDerivado), 0);
    // With exact true the derived item at 0 is skipped and the plain title at 1 is found; with
    // false the derived item matches at 0.
    EXPECT_EQ(lista.FindInstanceOf<TboTitulo>(true), 1);
    EXPECT_EQ(lista.FindInstanceOf<TboTitulo>(false), 0);
    EXPECT_EQ(lista.FindInstanceOf<TituloDerivado>(true, 1), -1);
    // A start index equal to Count searches nothing and gives -1, as does searching for the
    // derived type from index 1.
    EXPECT_EQ(lista.FindInstanceOf<TboTitulo>(false, lista.Count()), -1);

    auto substituto = std::make_unique<TboTitulo>();
    substituto->setNossoNumero(u"2"_s);
    // Replacing an item with a new title frees the old one; the list then shows the new title's
    // number.
    lista.SetItem(1, std::move(substituto));
    EXPECT_EQ(lista.GetItem(1).NossoNumero(), u"2"_s);
}

// Each refused call leaves the single item in place, as the final Count check shows.
TEST(Modelo, ListaRecusaIndiceForaDosLimitesETituloVazio) {
    TboTituloList lista;
    lista.Add(TboTitulo());
    try {
        lista.GetItem(5);
        FAIL() << "esperava erro";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), u"Índice da lista fora dos limites (5)"_s);
    }
    EXPECT_THROW(lista.GetItem(-1), Error);
    // With one item, index 3 is out of range for Insert; null titles are refused by both Insert
    // and SetItem.
    EXPECT_THROW(lista.Insert(3, std::make_unique<TboTitulo>()), Error);
    EXPECT_THROW(lista.Insert(0, nullptr), Error);
    EXPECT_THROW(lista.SetItem(0, nullptr), Error);
    EXPECT_EQ(lista.Count(), 1);
}
