// CNAB 400 remittance and return of banks 341 and 653, which share one layout.
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "boleto/cnab/CnabComum.h"
#include "common/Errors.h"

#include <array>

namespace {

using C = ContextoRemessa;

// The beneficiary's bank account of the context's title. Header fields reach it through the first
// title and detail fields through each title, so agency, account and digit come from the same
// accessors in both records.
const TboContaBancaria& conta(const C& c) {
    return c.titulo.Cedente().ContaBancaria();
}

// Maps the title's occurrence to the two-character command written at positions 109-110 of the
// detail record. An occurrence missing here makes instrucao throw, so only these nine commands can
// be sent.
constexpr Codigo<TTipoOcorrencia, const char16_t*> kInstrucoes[] = {
    {toRemessaRegistrar, u"01"},          {toRemessaBaixar, u"02"},
    {toRemessaConcederAbatimento, u"04"}, {toRemessaCancelarAbatimento, u"05"},
    {toRemessaAlterarVencimento, u"06"},  {toRemessaAlterarNumeroControle, u"08"},
    {toRemessaProtestar, u"09"},          {toRemessaCancelarInstrucaoProtesto, u"18"},
    {toRemessaDispensarJuros, u"47"},
};

// Several kinds share one code: both mercantile duplicates give "01", both promissory notes give
// "02" and both service duplicates give "08". A kind not listed is written as "99" by especie.
constexpr Codigo<TEspecieDocumento, const char16_t*> kEspecies[] = {
    {edDuplicataMercantil, u"01"},
    {edDuplicataMercantialIndicacao, u"01"},
    {edNotaPromissoria, u"02"},
    {edNotaPromissoriaRural, u"02"},
    {edNotaSeguro, u"03"},
    {edMensalidadeEscolar, u"04"},
    {edRecibo, u"05"},
    {edContrato, u"06"},
    {edCosseguros, u"07"},
    {edDuplicataServico, u"08"},
    {edDuplicataServicoIndicacao, u"08"},
    {edLetraCambio, u"09"},
    {edNotaDebito, u"13"},
};

// OcorrenciaInvalida is [[noreturn]] and throws, so the dereference below is reached only when the
// table holds the occurrence. Estatico wraps the static literal without copying it.
QString instrucao(const C& c) {
    const auto codigo =
        ProcurarCodigo<TTipoOcorrencia, const char16_t*>(kInstrucoes, c.titulo.TipoOcorrencia());
    if (!codigo)
        OcorrenciaInvalida(c.titulo);
    return Estatico(*codigo);
}

// Never fails: a kind missing from kEspecies falls back to "99", the code for any other kind.
QString especie(const C& c) {
    const auto codigo =
        ProcurarCodigo<TEspecieDocumento, const char16_t*>(kEspecies, c.titulo.EspecieDocumento());
    return Estatico(codigo.value_or(u"99"));
}

// The header record by start position and width, counted from 1. For example, the 294 blanks from
// 101 run to 394, leaving 395-400 for the sequence. The sequence is the fixed "000001" because
// MontarArquivo writes the header before anything else. The bank code at 77-79 is the position
// lerRetorno checks in a return header.
constexpr Campo kCabecalho[] = {
    literal(1, 11, u"01REMESSA01"),
    texto(12, 15, [](const C&) { return QStringLiteral("COBRANCA"); }),
    numerico(27, 4, [](const C& c) { return conta(c).CodigoAgencia(); }),
    literal(31, 2, u"00"),
    numerico(33, 5, [](const C& c) { return conta(c).NumeroConta(); }),
    texto(38, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    brancos(39, 8),
    texto(47, 30, [](const C& c) { return c.titulo.Cedente().Nome(); }),
    numerico(77, 3, [](const C& c) { return conta(c).Banco().Codigo(); }),
    texto(80, 15, [](const C& c) { return conta(c).Banco().Nome(); }),
    data(95, 6, Formato::Data6, [](const C& c) { return c.cobranca.DataArquivo(); }),
    brancos(101, 294),
    literal(395, 6, u"000001"),
};

// The one detail record of each title. Its sequence at 395-400 is linhasAntes + 1, where
// MontarArquivo sets linhasAntes to one header plus the index. So the title of index 2 has 3
// records before it and is numbered 000004.
constexpr Campo kDetalhe[] = {
    literal(1, 1, u"1"),
    texto(
        2, 2, [](const C& c) { return Inscricao400(c.titulo.Cedente().TipoInscricao()); },
        Formato::Numerico),
    numerico(4, 14, NumeroInscricaoCedente),
    numerico(18, 4, [](const C& c) { return conta(c).CodigoAgencia(); }),
    literal(22, 2, u"00"),
    numerico(24, 5, [](const C& c) { return conta(c).NumeroConta(); }),
    texto(29, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    brancos(30, 8),
    texto(38, 25, [](const C& c) { return c.titulo.SeuNumero(); }),
    numerico(63, 8, [](const C& c) { return c.titulo.NossoNumero(); }),
    zeros(71, 13),
    numerico(84, 3, [](const C& c) { return c.titulo.Carteira(); }),
    brancos(87, 21),
    literal(108, 1, u"I"),
    texto(109, 2, instrucao, Formato::Texto),
    texto(111, 10, [](const C& c) { return c.titulo.NumeroDocumento(); }),
    data(121, 6, Formato::Data6, [](const C& c) { return c.titulo.DataVencimento(); }),
    valor(127, 13, u"ValorDocumento", [](const C& c) { return c.titulo.ValorDocumento(); }),
    numerico(140, 3, [](const C& c) { return conta(c).Banco().Codigo(); }),
    zeros(143, 5),
    texto(148, 2, especie),
    texto(150, 1,
          [](const C& c) {
              // Only adSim gives "A"; every other acceptance value gives "N".
              return c.titulo.AceiteDocumento() == adSim ? QStringLiteral("A")
                                                         : QStringLiteral("N");
          }),
    data(151, 6, Formato::Data6, [](const C& c) { return c.titulo.DataDocumento(); }),
    brancos(157, 4),
    valor(161, 13, u"ValorMoraJuros", [](const C& c) { return c.titulo.ValorMoraJuros(); }),
    data(174, 6, Formato::Data6, [](const C& c) { return c.titulo.DataDesconto(); }),
    valor(180, 13, u"ValorDesconto", [](const C& c) { return c.titulo.ValorDesconto(); }),
    valor(193, 13, u"ValorIOF", [](const C& c) { return c.titulo.ValorIOF(); }),
    valor(206, 13, u"ValorAbatimento", [](const C& c) { return c.titulo.ValorAbatimento(); }),
    texto(
        219, 2, [](const C& c) { return Inscricao400(c.titulo.Sacado().TipoInscricao()); },
        Formato::Numerico),
    numerico(221, 14, NumeroInscricaoSacado),
    texto(235, 30, [](const C& c) { return c.titulo.Sacado().Nome(); }),
    brancos(265, 10),
    texto(275, 40, [](const C& c) { return EnderecoCompleto(c.titulo); }),
    texto(315, 12, [](const C& c) { return c.titulo.Sacado().Endereco().Bairro(); }),
    texto(
        327, 8, [](const C& c) { return c.titulo.Sacado().Endereco().CEP(); }, Formato::TextoZeros),
    texto(335, 15, [](const C& c) { return c.titulo.Sacado().Endereco().Cidade(); }),
    texto(
        350, 2, [](const C& c) { return c.titulo.Sacado().Endereco().Estado(); },
        Formato::NumeroBrancos),
    brancos(352, 43),
    contagem(395, 6, [](const C& c) { return qint64{c.linhasAntes} + 1; }),
};

// The trailer's linhasAntes is the count of every record already written. With 3 titles that is 1
// header + 3 details = 4, so the trailer is numbered 000005.
constexpr Campo kRodape[] = {
    literal(1, 1, u"9"),
    brancos(2, 393),
    contagem(395, 6, [](const C& c) { return qint64{c.linhasAntes} + 1; }),
};

// The three layouts are checked at compile time against a 400-character record. A field change
// that shifts positions or widths is caught by the build rather than in a written file.
static_assert(CobreRegistro(kCabecalho, 400));
static_assert(CobreRegistro(kDetalhe, 400));
static_assert(CobreRegistro(kRodape, 400));

// One header layout, one detail layout per title and one trailer layout, so MontarArquivo builds
// exactly one record per title.
constexpr Layout kCabecalhos[] = {kCabecalho};
constexpr Layout kDetalhes[] = {kDetalhe};
constexpr Layout kRodapes[] = {kRodape};

// One layout serves both banks, since the bank is passed beside it. ExigirBancoDoTitulo makes
// every title, and the first one again before the header, belong to the bank being written.
constexpr LayoutArquivo kArquivo{400, kCabecalhos, kDetalhes, kRodapes, ExigirBancoDoTitulo};

// Occurrence codes of the return (positions 109-110).
constexpr Codigo<int, TTipoOcorrencia> kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {8, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {16, toRetornoComandoRecusado},
    {17, toRetornoComandoRecusado},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {32, toRetornoProtestado},
    {34, toRetornoDespesasProtesto},
    {45, toRetornoDespesasProtesto},
    {35, toRetornoDespesasSustacaoProtesto},
    {46, toRetornoDespesasSustacaoProtesto},
    {26, toRetornoDebitoTarifas},
    {27, toRetornoDebitoTarifas},
    {28, toRetornoDebitoTarifas},
    {29, toRetornoDebitoTarifas},
    {30, toRetornoDebitoTarifas},
    {33, toRetornoDebitoTarifas},
    {36, toRetornoDebitoTarifas},
    {37, toRetornoDebitoTarifas},
    {38, toRetornoDebitoTarifas},
    {39, toRetornoDebitoTarifas},
    {40, toRetornoDebitoTarifas},
    {41, toRetornoDebitoTarifas},
    {42, toRetornoDebitoTarifas},
    {43, toRetornoDebitoTarifas},
    {44, toRetornoDebitoTarifas},
    {48, toRetornoDebitoTarifas},
    {51, toRetornoDebitoTarifas},
    {52, toRetornoDebitoTarifas},
    {53, toRetornoDebitoTarifas},
    {54, toRetornoDebitoTarifas},
    {55, toRetornoDebitoTarifas},
    {56, toRetornoDebitoTarifas},
};

// Kind codes of the return (positions 174-175).
constexpr Codigo<int, TEspecieDocumento> kEspeciesRetorno[] = {
    {1, edDuplicataMercantil}, {2, edNotaPromissoria},  {3, edNotaSeguro},
    {4, edMensalidadeEscolar}, {5, edRecibo},           {6, edContrato},
    {7, edCosseguros},         {8, edDuplicataServico}, {9, edLetraCambio},
    {13, edNotaDebito},
};

// The working title's account as fields are written into it. This is the mutable counterpart of
// conta.
TboContaBancaria& contaLida(TboTitulo& t) {
    return t.Cedente().ContaBancaria();
}

// Fields of a detail line, applied in this order to the one working title. A value this table
// never writes keeps what lerRetorno set, or what the previous line left.
constexpr CampoLeitura kDetalheRetorno[] = {
    {2, 2,
     [](TboTitulo& t, QStringView v) {
         // "01" becomes a natural person, "02" a legal entity, and anything else tiOutro. This
         // mirrors the codes Inscricao400 writes.
         t.Cedente().setTipoInscricao(InscricaoDoRetorno(v, u"01", u"02"));
     }},
    {4, 14,
     [](TboTitulo& t, QStringView v) {
         // TextoLido keeps the current string when the value repeats on every line.
         t.Cedente().setNumeroCPFCGC(TextoLido(t.Cedente().NumeroCPFCGC(), v));
     }},
    {18, 4,
     [](TboTitulo& t, QStringView v) {
         contaLida(t).setCodigoAgencia(TextoLido(contaLida(t).CodigoAgencia(), v));
     }},
    {24, 5,
     [](TboTitulo& t, QStringView v) {
         // The account number also becomes the beneficiary code, so both hold the same string.
         const QString conta = TextoLido(contaLida(t).NumeroConta(), v);
         contaLida(t).setNumeroConta(conta);
         t.Cedente().setCodigoCedente(conta);
     }},
    {29, 1,
     [](TboTitulo& t, QStringView v) {
         // The account digit is likewise copied to the beneficiary code's digit.
         const QString digito = TextoLido(contaLida(t).DigitoConta(), v);
         contaLida(t).setDigitoConta(digito);
         t.Cedente().setDigitoCodigoCedente(digito);
     }},
    {38, 25, [](TboTitulo& t, QStringView v) { t.setSeuNumero(v.toString()); }},
    {63, 8, [](TboTitulo& t, QStringView v) { t.setNossoNumero(v.toString()); }},
    {83, 3, [](TboTitulo& t, QStringView v) { t.setCarteira(TextoLido(t.Carteira(), v)); }},
    {109, 2,
     [](TboTitulo& t, QStringView v) {
         // The two digits are read as a number, so "06" finds key 6. Codes 6 and 8 both mean
         // settled. A code not listed becomes toRetornoOutrasOcorrencias rather than an error.
         t.setTipoOcorrencia(ProcurarCodigo<int, TTipoOcorrencia>(kOcorrencias, LerInteiro(v))
                                 .value_or(toRetornoOutrasOcorrencias));
     }},
    {111, 6, [](TboTitulo& t, QStringView v) { t.setDataOcorrencia(LerData6(v)); }},
    {147, 6, [](TboTitulo& t, QStringView v) { t.setDataVencimento(LerData6(v)); }},
    {153, 13, [](TboTitulo& t, QStringView v) { t.setValorDocumento(LerValor(v)); }},
    {174, 2,
     [](TboTitulo& t, QStringView v) {
         // A blank field becomes edOutros without being parsed. A code missing from
         // kEspeciesRetorno also becomes edOutros.
         t.setEspecieDocumento(v.trimmed().isEmpty() ? edOutros
                                                     : ProcurarCodigo<int, TEspecieDocumento>(
                                                           kEspeciesRetorno, LerInteiro(v))
                                                           .value_or(edOutros));
     }},
    {176, 13, [](TboTitulo& t, QStringView v) { t.setValorDespesaCobranca(LerValor(v)); }},
    {215, 13, [](TboTitulo& t, QStringView v) { t.setValorIOF(LerValor(v)); }},
    {228, 13, [](TboTitulo& t, QStringView v) { t.setValorAbatimento(LerValor(v)); }},
    {241, 13, [](TboTitulo& t, QStringView v) { t.setValorDesconto(LerValor(v)); }},
    {267, 13, [](TboTitulo& t, QStringView v) { t.setValorMoraJuros(LerValor(v)); }},
    {280, 13, [](TboTitulo& t, QStringView v) { t.setValorOutrosCreditos(LerValor(v)); }},
    {296, 6, [](TboTitulo& t, QStringView v) { t.setDataCredito(LerData6(v)); }},
    {325, 30, [](TboTitulo& t, QStringView v) { t.Sacado().setNome(v.toString()); }},
};

// The code is what DoBanco compares against a title's account, and what lerRetorno compares
// against positions 77-79 of a return header.
constexpr BancoArquivo kBanco341{u"341", u"Banco Itaú S.A."};
constexpr BancoArquivo kBanco653{u"653", u"Banco Indusval S. A. - Voiter"};

// MontarArquivo reports every failure by throwing, so this returns true whenever it returns at
// all.
bool gerarRemessa(const BancoArquivo& banco, TboCobranca& ACobranca, FonteTitulos& Titulos,
                  DestinoRegistros& Remessa) {
    MontarArquivo(Remessa, ACobranca, Titulos, banco, kArquivo);
    return true;
}

// Checks the header, copies its date and file number into the collection, then reads each detail
// line into one working title that goes to Receber.
bool lerRetorno(const BancoArquivo& banco, TboCobranca& ACobranca, LinhasRetorno& Retorno,
                const ReceberTitulo& Receber) {
    // Throws on an empty return, so the header dereference below always has a line.
    ExigirRetornoComLinhas(Retorno);
    const QString& cabecalho = *Retorno.linha();
    // The header must open with "02RETORNO01COBRANCA".
    if (!cabecalho.startsWith(kCabecalhoRetorno400))
        throw Error(ACobranca.NomeArquivo() +
                    QStringLiteral(" não é um arquivo de retorno de cobrança"));
    // A return of the other bank of this layout is refused here: the 341 reader rejects a header
    // carrying 653, and the reverse.
    const QStringView codigo = CampoRetorno(cabecalho, 77, 3);
    if (codigo != banco.codigo)
        throw Error(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                        .arg(banco.codigo.toString(), banco.nome.toString()));
    // The company name is trimmed once here and set as the beneficiary name of every title read.
    const QString empresa = CampoRetorno(cabecalho, 47, 30).trimmed().toString();
    ACobranca.setDataArquivo(LerData6(CampoRetorno(cabecalho, 95, 6)));
    // The file number at positions 109-113, trimmed before it is read as an integer.
    ACobranca.setNumeroArquivo(LerInteiro(CampoRetorno(cabecalho, 109, 5).trimmed()));

    // The bank code, beneficiary name and payer inscription type are set once. kDetalheRetorno
    // never writes them, so every title received carries them.
    TboTitulo trabalho;
    trabalho.Cedente().ContaBancaria().Banco().setCodigo(codigo.toString());
    trabalho.Cedente().setNome(empresa);
    trabalho.Sacado().setTipoInscricao(tiOutro);
    LerDetalhes400(Retorno, trabalho, kDetalheRetorno, Receber);
    return true;
}

} // namespace

// The four streaming entry points differ only in the bank they pass.
bool EmFluxo::GerarRemessa341(TboCobranca& ACobranca, FonteTitulos& Titulos,
                              DestinoRegistros& Remessa) {
    return gerarRemessa(kBanco341, ACobranca, Titulos, Remessa);
}

bool EmFluxo::LerRetorno341(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                            const ReceberTitulo& Receber) {
    return lerRetorno(kBanco341, ACobranca, Retorno, Receber);
}

bool EmFluxo::GerarRemessa653(TboCobranca& ACobranca, FonteTitulos& Titulos,
                              DestinoRegistros& Remessa) {
    return gerarRemessa(kBanco653, ACobranca, Titulos, Remessa);
}

bool EmFluxo::LerRetorno653(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                            const ReceberTitulo& Receber) {
    return lerRetorno(kBanco653, ACobranca, Retorno, Receber);
}

// The list form replaces the lines of Remessa with the records.
bool GerarRemessa341(TboCobranca& ACobranca, QStringList& Remessa) {
    return GerarRemessaNaLista(EmFluxo::GerarRemessa341, ACobranca, Remessa);
}

// The list form empties the collection's titles and appends a copy of each title read.
bool LerRetorno341(TboCobranca& ACobranca, const QStringList& Retorno) {
    return LerRetornoDaLista(EmFluxo::LerRetorno341, ACobranca, Retorno);
}

bool GerarRemessa653(TboCobranca& ACobranca, QStringList& Remessa) {
    return GerarRemessaNaLista(EmFluxo::GerarRemessa653, ACobranca, Remessa);
}

bool LerRetorno653(TboCobranca& ACobranca, const QStringList& Retorno) {
    return LerRetornoDaLista(EmFluxo::LerRetorno653, ACobranca, Retorno);
}
