// CNAB 400 remittance and return of bank 104, and the choice of layout.
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "boleto/cnab/CnabComum.h"
#include "common/Errors.h"

namespace {

using C = ContextoRemessa;

// Shortcut to the assignor's bank account of the title being written.
const TboContaBancaria& conta(const C& c) {
    return c.titulo.Cedente().ContaBancaria();
}

// The code is compared with positions 77-79 of a return header, and both code and name go into the
// error messages.
constexpr BancoArquivo kBanco104{u"104", u"Caixa Econ. Federal"};

// The instructions as one text, each line break two blanks.
QString instrucoes(const C& c) {
    // Instructions ["PAGAR ATE", "NAO RECEBER"] become "PAGAR ATE  NAO RECEBER", which then fills
    // the 30-character field at 77.
    return c.titulo.Instrucoes().join(QStringLiteral("  "));
}

// Interest, discount, IOF and rebate are not sent in this layout.
constexpr Campo kCabecalho[] = {
    literal(1, 11, u"01REMESSA01"),
    texto(12, 15, [](const C&) { return QStringLiteral("COBRANCA"); }),
    numerico(27, 4, [](const C& c) { return conta(c).CodigoAgencia(); }),
    numerico(31, 11, [](const C& c) { return conta(c).NumeroConta(); }),
    texto(42, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    brancos(43, 4),
    texto(47, 30, [](const C& c) { return c.titulo.Cedente().Nome(); }),
    numerico(77, 3, [](const C& c) { return conta(c).Banco().Codigo(); }),
    texto(80, 15, [](const C&) { return QStringLiteral("C ECON FEDERAL"); }),
    data(95, 6, Formato::Data6, [](const C& c) { return c.cobranca.DataArquivo(); }),
    brancos(101, 289),
    contagem(390, 5, [](const C& c) { return qint64{c.cobranca.NumeroArquivo()}; }),
    literal(395, 6, u"000001"),
};

// Detail record, one per title. Nosso Número takes 63-72, and its digit from
// CalcularDigitoNossoNumero goes in 73. Seu Número is written twice, at 38-62 and 111-120. The
// sequence at 395-400 is linhasAntes + 1, so a linhasAntes of 1 gives 000002.
constexpr Campo kDetalhe[] = {
    literal(1, 1, u"1"),
    texto(
        2, 2, [](const C& c) { return Inscricao400(c.titulo.Cedente().TipoInscricao()); },
        Formato::Numerico),
    numerico(4, 14, NumeroInscricaoCedente),
    numerico(18, 4, [](const C& c) { return conta(c).CodigoAgencia(); }),
    numerico(22, 11, [](const C& c) { return conta(c).NumeroConta(); }),
    texto(33, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    brancos(34, 2),
    literal(36, 2, u"00"),
    texto(38, 25, [](const C& c) { return c.titulo.SeuNumero(); }),
    numerico(63, 10, [](const C& c) { return c.titulo.NossoNumero(); }),
    numerico(73, 1, [](const C& c) { return c.titulo.CalcularDigitoNossoNumero(); }),
    brancos(74, 3),
    texto(77, 30, instrucoes),
    numerico(107, 2, [](const C& c) { return c.titulo.Carteira(); }),
    literal(109, 2, u"01"),
    texto(111, 10, [](const C& c) { return c.titulo.SeuNumero(); }),
    data(121, 6, Formato::Data6, [](const C& c) { return c.titulo.DataVencimento(); }),
    valor(127, 13, u"ValorDocumento", [](const C& c) { return c.titulo.ValorDocumento(); }),
    numerico(140, 3, [](const C& c) { return conta(c).Banco().Codigo(); }),
    zeros(143, 5),
    literal(148, 2, u"09"),
    literal(150, 1, u"N"),
    data(151, 6, Formato::Data6, [](const C& c) { return c.titulo.DataDocumento(); }),
    brancos(157, 4),
    zeros(161, 13),
    zeros(174, 6),
    zeros(180, 13),
    zeros(193, 13),
    zeros(206, 13),
    texto(
        219, 2, [](const C& c) { return Inscricao400(c.titulo.Sacado().TipoInscricao()); },
        Formato::Numerico),
    numerico(221, 14, NumeroInscricaoSacado),
    texto(235, 40, [](const C& c) { return c.titulo.Sacado().Nome(); }),
    texto(275, 40, [](const C& c) { return EnderecoCompleto(c.titulo); }),
    texto(315, 12, [](const C& c) { return c.titulo.Sacado().Endereco().Bairro(); }),
    texto(
        327, 8, [](const C& c) { return c.titulo.Sacado().Endereco().CEP(); }, Formato::TextoZeros),
    texto(335, 15, [](const C& c) { return c.titulo.Sacado().Endereco().Cidade(); }),
    texto(
        350, 2, [](const C& c) { return c.titulo.Sacado().Endereco().Estado(); },
        Formato::NumeroBrancos),
    zeros(352, 6),
    zeros(358, 10),
    brancos(368, 22),
    literal(390, 2, u"00"),
    literal(392, 2, u"00"),
    literal(394, 1, u"1"),
    contagem(395, 6, [](const C& c) { return qint64{c.linhasAntes} + 1; }),
};

// Trailer: only the type "9" and the sequence at 395-400 are filled; the 393 positions between
// them are blanks.
constexpr Campo kRodape[] = {
    literal(1, 1, u"9"),
    brancos(2, 393),
    contagem(395, 6, [](const C& c) { return qint64{c.linhasAntes} + 1; }),
};

// Each layout is checked at compile time by CobreRegistro against the record length 400.
static_assert(CobreRegistro(kCabecalho, 400));
static_assert(CobreRegistro(kDetalhe, 400));
static_assert(CobreRegistro(kRodape, 400));

// One record layout per group: header, detail and trailer.
constexpr Layout kCabecalhos[] = {kCabecalho};
constexpr Layout kDetalhes[] = {kDetalhe};
constexpr Layout kRodapes[] = {kRodape};

// This layout uses the shared ExigirBancoDoTitulo as its bank check, not a local one.
constexpr LayoutArquivo kArquivo{400, kCabecalhos, kDetalhes, kRodapes, ExigirBancoDoTitulo};

// Occurrence codes of the return (positions 080-082).
constexpr Codigo<int, TTipoOcorrencia> kOcorrencias[] = {
    {1, toRetornoRegistroConfirmado},
    {2, toRetornoBaixado},
    {23, toRetornoBaixado},
    {24, toRetornoBaixado},
    {3, toRetornoAbatimentoConcedido},
    {4, toRetornoAbatimentoCancelado},
    {5, toRetornoVencimentoAlterado},
    {6, toRetornoDadosAlterados},
    {7, toRetornoDadosAlterados},
    {8, toRetornoDadosAlterados},
    {9, toRetornoDadosAlterados},
    {10, toRetornoDadosAlterados},
    {11, toRetornoDadosAlterados},
    {12, toRetornoDadosAlterados},
    {30, toRetornoDadosAlterados},
    {20, toRetornoTituloEmSer},
    {21, toRetornoLiquidado},
    {22, toRetornoLiquidado},
    {25, toRetornoProtestado},
    {26, toRetornoEncaminhadoACartorio},
    {27, toRetornoProtestoSustado},
    {28, toRetornoProtestoOuSustacaoEstornado},
    {29, toRetornoProtestoOuSustacaoEstornado},
    {31, toRetornoDebitoTarifas},
    {32, toRetornoDebitoTarifas},
    {33, toRetornoBaixaOuLiquidacaoEstornada},
    {99, toRetornoRegistroRecusado},
};

// Writable account of the working title filled while reading.
TboContaBancaria& contaLida(TboTitulo& t) {
    return t.Cedente().ContaBancaria();
}

// Return detail fields, applied to the working title. Entries are keyed by start and length and
// are not listed in position order.
constexpr CampoLeitura kDetalheRetorno[] = {
    {2, 2,
     [](TboTitulo& t, QStringView v) {
         // In this layout the registration type codes are two characters, "01" and "02".
         t.Cedente().setTipoInscricao(InscricaoDoRetorno(v, u"01", u"02"));
     }},
    {4, 14,
     [](TboTitulo& t, QStringView v) {
         // The CPF/CGC goes through TextoLido with the value already on the working title.
         t.Cedente().setNumeroCPFCGC(TextoLido(t.Cedente().NumeroCPFCGC(), v));
     }},
    {38, 25, [](TboTitulo& t, QStringView v) { t.setSeuNumero(v.toString()); }},
    {153, 13, [](TboTitulo& t, QStringView v) { t.setValorDocumento(LerValor(v)); }},
    {215, 13, [](TboTitulo& t, QStringView v) { t.setValorIOF(LerValor(v)); }},
    {228, 13, [](TboTitulo& t, QStringView v) { t.setValorAbatimento(LerValor(v)); }},
    {241, 13, [](TboTitulo& t, QStringView v) { t.setValorDesconto(LerValor(v)); }},
    {267, 13, [](TboTitulo& t, QStringView v) { t.setValorMoraJuros(LerValor(v)); }},
    {280, 13, [](TboTitulo& t, QStringView v) { t.setValorOutrosCreditos(LerValor(v)); }},
    {63, 10, [](TboTitulo& t, QStringView v) { t.setNossoNumero(v.toString()); }},
    {18, 4,
     [](TboTitulo& t, QStringView v) {
         // Agency, account and account digit each pass through TextoLido with the current value of
         // the working title.
         contaLida(t).setCodigoAgencia(TextoLido(contaLida(t).CodigoAgencia(), v));
     }},
    {22, 11,
     [](TboTitulo& t, QStringView v) {
         contaLida(t).setNumeroConta(TextoLido(contaLida(t).NumeroConta(), v));
     }},
    {33, 1,
     [](TboTitulo& t, QStringView v) {
         contaLida(t).setDigitoConta(TextoLido(contaLida(t).DigitoConta(), v));
     }},
    {80, 3,
     [](TboTitulo& t, QStringView v) {
         // Code 99 becomes a refused registration, and codes missing from kOcorrencias become
         // toRetornoOutrasOcorrencias. The same three characters also feed the rejection reason.
         t.setTipoOcorrencia(ProcurarCodigo<int, TTipoOcorrencia>(kOcorrencias, LerInteiro(v))
                                 .value_or(toRetornoOutrasOcorrencias));
         t.setMotivoRejeicaoComando(TextoLido(t.MotivoRejeicaoComando(), v));
     }},
    {107, 2, [](TboTitulo& t, QStringView v) { t.setCarteira(TextoLido(t.Carteira(), v)); }},
    {176, 13, [](TboTitulo& t, QStringView v) { t.setValorDespesaCobranca(LerValor(v)); }},
    {294, 6, [](TboTitulo& t, QStringView v) { t.setDataCredito(LerData6(v)); }},
    {325, 30, [](TboTitulo& t, QStringView v) { t.Sacado().setNome(v.toString()); }},
};

} // namespace

bool EmFluxo::GerarRemessaCNAB400(TboCobranca& ACobranca, FonteTitulos& Titulos,
                                  DestinoRegistros& Remessa) {
    // Builds the file from the 400-character layout and the bank 104 data.
    MontarArquivo(Remessa, ACobranca, Titulos, kBanco104, kArquivo);
    return true;
}

bool EmFluxo::LerRetornoCNAB400(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                                const ReceberTitulo& Receber) {
    ExigirRetornoComLinhas(Retorno);
    const QString& cabecalho = *Retorno.linha();
    // The layout is set to laOutro before throwing, as in the 240 reader.
    if (cabecalho.size() != 400) {
        ACobranca.setLayoutArquivo(laOutro);
        throw Error(QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes")
                        .arg(cabecalho.size()));
    }
    ACobranca.setLayoutArquivo(laCNAB400);
    // The header must start with kCabecalhoRetorno400.
    if (!cabecalho.startsWith(kCabecalhoRetorno400))
        throw Error(ACobranca.NomeArquivo() +
                    QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    // The bank code is read from 77-79, the same place the remittance header writes it.
    const QStringView codigo = CampoRetorno(cabecalho, 77, 3);
    if (codigo != kBanco104.codigo)
        throw Error(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                        .arg(kBanco104.codigo.toString(), kBanco104.nome.toString()));
    // Company name at 47-76 with blanks trimmed; the file date is six digits at 95-100 and the
    // file number is at 390-394.
    const QString empresa = CampoRetorno(cabecalho, 47, 30).trimmed().toString();
    ACobranca.setDataArquivo(LerData6(CampoRetorno(cabecalho, 95, 6)));
    ACobranca.setNumeroArquivo(LerInteiro(CampoRetorno(cabecalho, 390, 5).trimmed()));

    // The working title is seeded with the bank code and company name, and LerDetalhes400 fills
    // the rest from each detail line.
    TboTitulo trabalho;
    trabalho.Cedente().ContaBancaria().Banco().setCodigo(codigo.toString());
    trabalho.Cedente().setNome(empresa);
    LerDetalhes400(Retorno, trabalho, kDetalheRetorno, Receber);
    return true;
}

bool EmFluxo::GerarRemessa104(TboCobranca& ACobranca, FonteTitulos& Titulos,
                              DestinoRegistros& Remessa) {
    // The collection's LayoutArquivo picks the generator; laOutro returns false without producing
    // any record.
    switch (ACobranca.LayoutArquivo()) {
    case laCNAB240:
        return GerarRemessaCNAB240(ACobranca, Titulos, Remessa);
    case laCNAB400:
        return GerarRemessaCNAB400(ACobranca, Titulos, Remessa);
    case laOutro:
        break;
    }
    return false;
}

bool EmFluxo::LerRetorno104(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                            const ReceberTitulo& Receber) {
    ExigirRetornoComLinhas(Retorno);
    // The length of the first line picks the reader: 240 or 400. The chosen reader checks the
    // header again and sets the layout again.
    const qsizetype tamanho = Retorno.linha()->size();
    if (tamanho == 240) {
        ACobranca.setLayoutArquivo(laCNAB240);
        return LerRetornoCNAB240(ACobranca, Retorno, Receber);
    }
    if (tamanho == 400) {
        ACobranca.setLayoutArquivo(laCNAB400);
        return LerRetornoCNAB400(ACobranca, Retorno, Receber);
    }
    ACobranca.setLayoutArquivo(laOutro);
    // Any other length, such as 241, sets laOutro and raises an error with that length.
    throw Error(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
}

// List adapters: each wraps one streaming entry point for QStringList input or output.
bool GerarRemessaCNAB400(TboCobranca& ACobranca, QStringList& Remessa) {
    return GerarRemessaNaLista(EmFluxo::GerarRemessaCNAB400, ACobranca, Remessa);
}

bool LerRetornoCNAB400(TboCobranca& ACobranca, const QStringList& Retorno) {
    return LerRetornoDaLista(EmFluxo::LerRetornoCNAB400, ACobranca, Retorno);
}

bool GerarRemessa104(TboCobranca& ACobranca, QStringList& Remessa) {
    return GerarRemessaNaLista(EmFluxo::GerarRemessa104, ACobranca, Remessa);
}

bool LerRetorno104(TboCobranca& ACobranca, const QStringList& Retorno) {
    return LerRetornoDaLista(EmFluxo::LerRetorno104, ACobranca, Retorno);
}
