// CNAB 240 remittance and return of bank 104: one lot per file, segments P
// and Q per title when writing, T and U when reading.
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "boleto/cnab/CnabComum.h"
#include "common/Errors.h"

#include <cmath>

namespace {

using C = ContextoRemessa;

constexpr BancoArquivo kBanco104{u"104", u"Caixa Econ. Federal"};

const TboContaBancaria& conta(const C& c) {
    return c.titulo.Cedente().ContaBancaria();
}

// Passed into kArquivo as the bank check for titles; a title for which DoBanco is false raises an
// error naming its Nosso Número and this bank's code and name.
void exigirBanco(const TboTitulo& titulo, const BancoArquivo& banco) {
    if (!DoBanco(titulo, banco))
        throw Error(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
                        .arg(titulo.NossoNumero(), banco.codigo.toString(), banco.nome.toString()));
}

// Check digit over the agency (5 digits) and the account (12 digits). The
// titles of a file nearly always share one account, so the last digit
// computed is kept rather than formatted again for every title.
QString digitoAgenciaConta(const C& c) {
    // Cache of the last agency, account and digit computed; a null digit marks it as never filled.
    struct Ultimo {
        QString agencia;
        QString numero;
        QString digito;
    };
    // thread_local gives each thread its own cache, so generations on different threads never read
    // each other's account.
    thread_local Ultimo ultimo;
    const QString& agencia = conta(c).CodigoAgencia();
    const QString& numero = conta(c).NumeroConta();
    // Recomputes only when the cache is empty or the agency or account differs. For agency "123"
    // and account "4567" the text given to Modulo11 is "00123" + "000000004567" =
    // "00123000000004567".
    if (ultimo.digito.isNull() || agencia != ultimo.agencia || numero != ultimo.numero)
        ultimo = {agencia, numero,
                  Modulo11(QString(Formatar(agencia, 5, false, u'0') +
                                   Formatar(numero, 12, false, u'0')),
                           9, false)};
    // Returned by value, so a later recomputation does not change a string already handed to a
    // field.
    return ultimo.digito;
}

// Maps the assignor's registration type to "1", "2" or "3"; the lookup result is dereferenced
// directly, so the type is expected to be one of those three.
QString inscricaoCedente(const C& c) {
    constexpr Codigo<TTipoInscricao, const char16_t*> kCodigos[] = {
        {tiPessoaFisica, u"1"}, {tiPessoaJuridica, u"2"}, {tiOutro, u"3"}};
    return Estatico(*ProcurarCodigo<TTipoInscricao, const char16_t*>(
        kCodigos, c.titulo.Cedente().TipoInscricao()));
}

// Same mapping for the payer, except that the third type is written as "9".
QString inscricaoSacado(const C& c) {
    constexpr Codigo<TTipoInscricao, const char16_t*> kCodigos[] = {
        {tiPessoaFisica, u"1"}, {tiPessoaJuridica, u"2"}, {tiOutro, u"9"}};
    return Estatico(*ProcurarCodigo<TTipoInscricao, const char16_t*>(
        kCodigos, c.titulo.Sacado().TipoInscricao()));
}

// Remittance movement codes written at positions 16-17 of both segments; the title's occurrence
// type selects the entry.
constexpr Codigo<TTipoOcorrencia, const char16_t*> kMovimentos[] = {
    {toRemessaRegistrar, u"01"},
    {toRemessaBaixar, u"02"},
    {toRemessaConcederAbatimento, u"04"},
    {toRemessaCancelarAbatimento, u"05"},
    {toRemessaAlterarVencimento, u"06"},
    {toRemessaConcederDesconto, u"07"},
    {toRemessaCancelarDesconto, u"08"},
    {toRemessaProtestar, u"09"},
    {toRemessaCancelarInstrucaoProtesto, u"10"},
    {toRemessaDispensarJuros, u"31"},
    {toRemessaAlterarNomeEnderecoSacado, u"31"},
};

// Slip issuance codes written at positions 61-62 of segment P.
constexpr Codigo<TEmissaoBoleto, const char16_t*> kEmissoes[] = {
    {ebBancoEmite, u"11"},
    {ebClienteEmite, u"22"},
    {ebBancoReemite, u"41"},
    {ebBancoNaoReemite, u"52"},
};

// Document species codes for positions 107-108 of segment P; especie writes "99" for any species
// not listed.
constexpr Codigo<TEspecieDocumento, const char16_t*> kEspecies[] = {
    {edCheque, u"01"},
    {edDuplicataMercantil, u"02"},
    {edDuplicataMercantialIndicacao, u"03"},
    {edDuplicataServico, u"04"},
    {edDuplicataServicoIndicacao, u"05"},
    {edDuplicataRural, u"06"},
    {edLetraCambio, u"07"},
    {edNotaCreditoComercial, u"08"},
    {edNotaCreditoExportacao, u"09"},
    {edNotaCreditoIndustrial, u"10"},
    {edNotaCreditoRural, u"11"},
    {edNotaPromissoria, u"12"},
    {edNotaPromissoriaRural, u"13"},
    {edTriplicataMercantil, u"14"},
    {edTriplicataServico, u"15"},
    {edNotaSeguro, u"16"},
    {edRecibo, u"17"},
    {edFatura, u"18"},
    {edNotaDebito, u"19"},
    {edApoliceSeguro, u"20"},
    {edMensalidadeEscolar, u"21"},
    {edParcelaConsorcio, u"22"},
};

// Both segments call this, so the P and Q of one title carry the same movement code.
QString movimento(const C& c) {
    const auto codigo =
        ProcurarCodigo<TTipoOcorrencia, const char16_t*>(kMovimentos, c.titulo.TipoOcorrencia());
    // An occurrence type missing from kMovimentos is handed to OcorrenciaInvalida with the title
    // before the code is dereferenced.
    if (!codigo)
        OcorrenciaInvalida(c.titulo);
    return Estatico(*codigo);
}

QString emissao(const C& c) {
    const auto codigo =
        ProcurarCodigo<TEmissaoBoleto, const char16_t*>(kEmissoes, c.titulo.EmissaoBoleto());
    // An issuance type missing from kEmissoes raises an error that names the title's Nosso Número
    // and Seu Número.
    if (!codigo)
        throw Error(QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso "
                                   "número: %1 / Seu número: %2")
                        .arg(c.titulo.NossoNumero(), c.titulo.SeuNumero()));
    return Estatico(*codigo);
}

QString especie(const C& c) {
    const auto codigo =
        ProcurarCodigo<TEspecieDocumento, const char16_t*>(kEspecies, c.titulo.EspecieDocumento());
    // Falls back to "99" instead of failing, unlike movimento and emissao.
    return Estatico(codigo.value_or(u"99"));
}

// Whole days from the due date to a later date; 0 when it is not later.
qint64 diasAposVencimento(const TboTitulo& titulo, TDateTime data) {
    if (!(data > titulo.DataVencimento()))
        return 0;
    // The date difference is truncated toward zero: a due date of 10.0 and a date of 13.75 differ
    // by 3.75, written as 3 days.
    return static_cast<qint64>(std::trunc(data - titulo.DataVencimento()));
}

bool comJuros(const C& c) {
    // Interest counts as present only when its amount is above the default Money value; otherwise
    // segment P writes code "4" with a zero date and no amount.
    return c.titulo.ValorMoraJuros() > Money();
}

bool comDesconto(const C& c) {
    // Same rule for discount: an amount above the default Money value selects code "1" and writes
    // date and amount, otherwise "0".
    return c.titulo.ValorDesconto() > Money();
}

// Picks one of two static codes; segment P uses it for the acceptance, interest, discount, protest
// and write-off flags.
QString codigo(bool condicao, const char16_t* sim, const char16_t* nao) {
    return Estatico(condicao ? sim : nao);
}

// File header: each entry is a 1-based start and a length within the 240-character line. Position
// 143 gets "1", while LerRetornoCNAB240 accepts only "2" there.
constexpr Campo kCabecalhoArquivo[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"0000"),
    literal(8, 1, u"0"),
    brancos(9, 9),
    texto(18, 1, inscricaoCedente),
    numerico(19, 14, NumeroInscricaoCedente),
    numerico(33, 16, [](const C& c) { return c.titulo.Cedente().CodigoCedente(); }),
    brancos(49, 4),
    numerico(53, 5, [](const C& c) { return conta(c).CodigoAgencia(); }),
    numerico(58, 1, [](const C& c) { return conta(c).DigitoAgencia(); }),
    numerico(59, 12, [](const C& c) { return conta(c).NumeroConta(); }),
    numerico(71, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    texto(72, 1, digitoAgenciaConta),
    texto(73, 30, [](const C& c) { return c.titulo.Cedente().Nome(); }),
    texto(103, 30, [](const C&) { return QStringLiteral("CAIXA ECONOMICA FEDERAL"); }),
    brancos(133, 10),
    literal(143, 1, u"1"),
    data(144, 8, Formato::Data8, [](const C& c) { return c.cobranca.DataArquivo(); }),
    data(152, 6, Formato::Hora6, [](const C& c) { return c.cobranca.DataArquivo(); }),
    contagem(158, 6, [](const C& c) { return qint64{c.cobranca.NumeroArquivo()}; }),
    literal(164, 3, u"030"),
    zeros(167, 5),
    brancos(172, 20),
    texto(192, 20,
          [](const C& c) {
              // Only a test remittance (tmRemessaTeste) fills positions 192-211; any other
              // movement type leaves an empty text there.
              return c.cobranca.TipoMovimento() == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE")
                                                                  : QString();
          }),
    brancos(212, 29),
};

// Lot header of the single lot, numbered 0001 at positions 4-7 like every segment and the lot
// trailer. The file number at 184-191 and file date at 192-199 sit where the return reader takes
// them from its own lot header.
constexpr Campo kCabecalhoLote[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"0001"),
    literal(8, 1, u"1"),
    literal(9, 1, u"R"),
    literal(10, 2, u"01"),
    literal(12, 2, u"00"),
    literal(14, 3, u"020"),
    brancos(17, 1),
    texto(18, 1, inscricaoCedente),
    numerico(19, 15, NumeroInscricaoCedente),
    numerico(34, 16, [](const C& c) { return c.titulo.Cedente().CodigoCedente(); }),
    brancos(50, 4),
    numerico(54, 5, [](const C& c) { return conta(c).CodigoAgencia(); }),
    numerico(59, 1, [](const C& c) { return conta(c).DigitoAgencia(); }),
    numerico(60, 12, [](const C& c) { return conta(c).NumeroConta(); }),
    numerico(72, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    texto(73, 1, digitoAgenciaConta),
    texto(74, 30, [](const C& c) { return c.titulo.Cedente().Nome(); }),
    brancos(104, 40),
    brancos(144, 40),
    contagem(184, 8, [](const C& c) { return qint64{c.cobranca.NumeroArquivo()}; }),
    data(192, 8, Formato::Data8, [](const C& c) { return c.cobranca.DataArquivo(); }),
    brancos(200, 8),
    brancos(208, 33),
};

// Segment P opens each title. Its sequence at 9-13 is 2 * indice + 1 and Q's is 2 * indice + 2, so
// indice 3 gives P 7 and Q 8 and consecutive titles never share a number. When comJuros or
// comDesconto is false, the matching date is written as zero and the amount as the default Money
// value, whatever the title holds.
constexpr Campo kSegmentoP[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"0001"),
    literal(8, 1, u"3"),
    contagem(9, 5, [](const C& c) { return 2 * qint64{c.indice} + 1; }),
    literal(14, 1, u"P"),
    brancos(15, 1),
    texto(16, 2, movimento),
    numerico(18, 5, [](const C& c) { return conta(c).CodigoAgencia(); }),
    numerico(23, 1, [](const C& c) { return conta(c).DigitoAgencia(); }),
    numerico(24, 12, [](const C& c) { return conta(c).NumeroConta(); }),
    numerico(36, 1, [](const C& c) { return conta(c).DigitoConta(); }),
    texto(37, 1, digitoAgenciaConta),
    brancos(38, 9),
    numerico(47, 11, [](const C& c) { return c.titulo.NossoNumero(); }),
    literal(58, 1, u"1"),
    literal(59, 1, u"1"),
    literal(60, 1, u"1"),
    texto(61, 2, emissao),
    numerico(63, 11, [](const C& c) { return c.titulo.SeuNumero(); }),
    brancos(74, 4),
    data(78, 8, Formato::Data8, [](const C& c) { return c.titulo.DataVencimento(); }),
    valor(86, 15, u"ValorDocumento", [](const C& c) { return c.titulo.ValorDocumento(); }),
    zeros(101, 5),
    brancos(106, 1),
    texto(107, 2, especie),
    texto(109, 1,
          [](const C& c) { return codigo(c.titulo.AceiteDocumento() == adSim, u"A", u"N"); }),
    data(110, 8, Formato::Data8, [](const C& c) { return c.titulo.DataDocumento(); }),
    texto(118, 1, [](const C& c) { return codigo(comJuros(c), u"1", u"4"); }),
    data(119, 8, Formato::Data8,
         [](const C& c) { return comJuros(c) ? c.titulo.DataMoraJuros() : TDateTime{0}; }),
    valor(127, 15, u"ValorMoraJuros",
          [](const C& c) { return comJuros(c) ? c.titulo.ValorMoraJuros() : Money(); }),
    texto(142, 1, [](const C& c) { return codigo(comDesconto(c), u"1", u"0"); }),
    data(143, 8, Formato::Data8,
         [](const C& c) { return comDesconto(c) ? c.titulo.DataDesconto() : TDateTime{0}; }),
    valor(151, 15, u"ValorDesconto",
          [](const C& c) { return comDesconto(c) ? c.titulo.ValorDesconto() : Money(); }),
    valor(166, 15, u"ValorIOF", [](const C& c) { return c.titulo.ValorIOF(); }),
    valor(181, 15, u"ValorAbatimento", [](const C& c) { return c.titulo.ValorAbatimento(); }),
    texto(196, 25, [](const C& c) { return c.titulo.SeuNumero(); }),
    texto(221, 1,
          [](const C& c) {
              // Protest code "1" when the protest date is after the due date, else "3"; the next
              // field holds the whole days after due. Due on day 10 with protest on day 15 gives
              // "1" and 05; a protest date not after due gives "3" and 00.
              return codigo(c.titulo.DataProtesto() > c.titulo.DataVencimento(), u"1", u"3");
          }),
    contagem(222, 2,
             [](const C& c) { return diasAposVencimento(c.titulo, c.titulo.DataProtesto()); }),
    texto(224, 1,
          [](const C& c) {
              // Write-off follows the same rule with codes "1" and "2" and a three-digit day count
              // at 225-227.
              return codigo(c.titulo.DataBaixa() > c.titulo.DataVencimento(), u"1", u"2");
          }),
    contagem(225, 3, [](const C& c) { return diasAposVencimento(c.titulo, c.titulo.DataBaixa()); }),
    literal(228, 2, u"09"),
    brancos(230, 10),
    brancos(240, 1),
};

// Segment Q carries the payer's data and repeats P's movement code at 16-17. The payer's
// registration type is formatted with Formato::Numerico and the number fills 19-33.
constexpr Campo kSegmentoQ[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"0001"),
    literal(8, 1, u"3"),
    contagem(9, 5, [](const C& c) { return 2 * qint64{c.indice} + 2; }),
    literal(14, 1, u"Q"),
    brancos(15, 1),
    texto(16, 2, movimento),
    texto(18, 1, inscricaoSacado, Formato::Numerico),
    numerico(19, 15, NumeroInscricaoSacado),
    texto(34, 40, [](const C& c) { return c.titulo.Sacado().Nome(); }),
    texto(74, 40, [](const C& c) { return EnderecoCompleto(c.titulo); }),
    texto(114, 15, [](const C& c) { return c.titulo.Sacado().Endereco().Bairro(); }),
    texto(
        129, 8, [](const C& c) { return c.titulo.Sacado().Endereco().CEP(); }, Formato::TextoZeros),
    texto(137, 15, [](const C& c) { return c.titulo.Sacado().Endereco().Cidade(); }),
    texto(
        152, 2, [](const C& c) { return c.titulo.Sacado().Endereco().Estado(); },
        Formato::NumeroBrancos),
    literal(154, 1, u"0"),
    zeros(155, 15),
    brancos(170, 40),
    brancos(210, 3),
    brancos(213, 20),
    brancos(233, 8),
};

// Lot trailer: the count at 18-23 is linhasAntes as given by the context, and the total fields
// after it are all zeros.
constexpr Campo kRodapeLote[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"0001"),
    literal(8, 1, u"5"),
    brancos(9, 9),
    contagem(18, 6, [](const C& c) { return qint64{c.linhasAntes}; }),
    zeros(24, 6),
    zeros(30, 17),
    brancos(47, 23),
    zeros(70, 6),
    zeros(76, 17),
    brancos(93, 31),
    brancos(124, 117),
};

// File trailer: one lot is declared at 18-23, and 24-29 holds linhasAntes + 1.
constexpr Campo kRodapeArquivo[] = {
    literal(1, 3, u"104"),
    literal(4, 4, u"9999"),
    literal(8, 1, u"9"),
    brancos(9, 9),
    literal(18, 6, u"000001"),
    contagem(24, 6, [](const C& c) { return qint64{c.linhasAntes} + 1; }),
    brancos(30, 6),
    brancos(36, 205),
};

// Each layout is checked at compile time by CobreRegistro against the record length 240, so an
// edit to a start or length that fails the check stops the build.
static_assert(CobreRegistro(kCabecalhoArquivo, 240));
static_assert(CobreRegistro(kCabecalhoLote, 240));
static_assert(CobreRegistro(kSegmentoP, 240));
static_assert(CobreRegistro(kSegmentoQ, 240));
static_assert(CobreRegistro(kRodapeLote, 240));
static_assert(CobreRegistro(kRodapeArquivo, 240));

// The groups list the records in file order: file header then lot header, P then Q, lot trailer
// then file trailer.
constexpr Layout kCabecalhos[] = {kCabecalhoArquivo, kCabecalhoLote};
constexpr Layout kDetalhes[] = {kSegmentoP, kSegmentoQ};
constexpr Layout kRodapes[] = {kRodapeLote, kRodapeArquivo};

// Record length 240, the three record groups and exigirBanco as the bank check.
constexpr LayoutArquivo kArquivo{240, kCabecalhos, kDetalhes, kRodapes, exigirBanco};

// Occurrence codes of the T segment (positions 016-017).
constexpr Codigo<int, TTipoOcorrencia> kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {30, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {17, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoProtestado},
    {26, toRetornoComandoRecusado},
    {27, toRetornoRecebimentoInstrucaoAlterarDados},
    {28, toRetornoDebitoTarifas},
    {36, toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {43, toRetornoProtestoOuSustacaoEstornado},
    {44, toRetornoBaixaOuLiquidacaoEstornada},
    {45, toRetornoDadosAlterados},
};

// Writable counterpart of conta, used when filling the account of the working title from a return.
TboContaBancaria& contaLida(TboTitulo& t) {
    return t.Cedente().ContaBancaria();
}

// File header fields, copied into every title.
constexpr CampoLeitura kCabecalhoRetorno[] = {
    {18, 1,
     [](TboTitulo& t, QStringView v) {
         // InscricaoDoRetorno receives the read character together with the two codes "1" and "2".
         t.Cedente().setTipoInscricao(InscricaoDoRetorno(v, u"1", u"2"));
     }},
    {19, 14, [](TboTitulo& t, QStringView v) { t.Cedente().setNumeroCPFCGC(v.toString()); }},
    {33, 16, [](TboTitulo& t, QStringView v) { t.Cedente().setCodigoCedente(v.toString()); }},
    {1, 3, [](TboTitulo& t, QStringView v) { contaLida(t).Banco().setCodigo(v.toString()); }},
    {53, 5, [](TboTitulo& t, QStringView v) { contaLida(t).setCodigoAgencia(v.toString()); }},
    {58, 1, [](TboTitulo& t, QStringView v) { contaLida(t).setDigitoAgencia(v.toString()); }},
    {59, 12, [](TboTitulo& t, QStringView v) { contaLida(t).setNumeroConta(v.toString()); }},
    {71, 1, [](TboTitulo& t, QStringView v) { contaLida(t).setDigitoConta(v.toString()); }},
    {73, 30, [](TboTitulo& t, QStringView v) { t.Cedente().setNome(v.trimmed().toString()); }},
};

// Segment T fields: each entry is a start, a length and a setter that receives that slice of the
// line.
constexpr CampoLeitura kSegmentoT[] = {
    {16, 2,
     [](TboTitulo& t, QStringView v) {
         // Codes not in kOcorrencias become toRetornoOutrasOcorrencias: "17" gives
         // toRetornoLiquidado, "99" gives toRetornoOutrasOcorrencias. Codes 3 and 30 both mean a
         // refused registration.
         t.setTipoOcorrencia(ProcurarCodigo<int, TTipoOcorrencia>(kOcorrencias, LerInteiro(v))
                                 .value_or(toRetornoOutrasOcorrencias));
     }},
    {47, 10, [](TboTitulo& t, QStringView v) { t.setNossoNumero(v.toString()); }},
    {59, 11, [](TboTitulo& t, QStringView v) { t.setSeuNumero(v.toString()); }},
    {74, 8, [](TboTitulo& t, QStringView v) { t.setDataVencimento(LerData8(v)); }},
    {82, 15, [](TboTitulo& t, QStringView v) { t.setValorDocumento(LerValor(v)); }},
    {133, 1,
     [](TboTitulo& t, QStringView v) {
         t.Sacado().setTipoInscricao(InscricaoDoRetorno(v, u"1", u"2"));
     }},
    {134, 15, [](TboTitulo& t, QStringView v) { t.Sacado().setNumeroCPFCGC(v.toString()); }},
    {149, 40, [](TboTitulo& t, QStringView v) { t.Sacado().setNome(v.trimmed().toString()); }},
    {199, 15, [](TboTitulo& t, QStringView v) { t.setValorDespesaCobranca(LerValor(v)); }},
    {214, 10,
     [](TboTitulo& t, QStringView v) {
         // TextoLido receives the reason already on the working title along with the field text.
         t.setMotivoRejeicaoComando(TextoLido(t.MotivoRejeicaoComando(), v));
     }},
};

// Segment U amounts and credit date, read only when a U directly follows a T.
constexpr CampoLeitura kSegmentoU[] = {
    {18, 15, [](TboTitulo& t, QStringView v) { t.setValorMoraJuros(LerValor(v)); }},
    {33, 15, [](TboTitulo& t, QStringView v) { t.setValorDesconto(LerValor(v)); }},
    {48, 15, [](TboTitulo& t, QStringView v) { t.setValorAbatimento(LerValor(v)); }},
    {63, 15, [](TboTitulo& t, QStringView v) { t.setValorIOF(LerValor(v)); }},
    {108, 15, [](TboTitulo& t, QStringView v) { t.setValorOutrasDespesas(LerValor(v)); }},
    {123, 15, [](TboTitulo& t, QStringView v) { t.setValorOutrosCreditos(LerValor(v)); }},
    {146, 8, [](TboTitulo& t, QStringView v) { t.setDataCredito(LerData8(v)); }},
};

// A T segment without its U leaves no amounts or credit date of the title
// read before it.
void semSegmentoU(TboTitulo& t) {
    t.setValorMoraJuros(Money());
    t.setValorDesconto(Money());
    t.setValorAbatimento(Money());
    t.setValorIOF(Money());
    t.setValorOutrasDespesas(Money());
    t.setValorOutrosCreditos(Money());
    t.setDataCredito(0);
}

// The segment letter is at position 14, index 13; lines shorter than 14 characters count as no
// segment instead of being indexed.
bool segmento(const QString& linha, char16_t codigo) {
    return linha.size() >= 14 && linha[13] == codigo;
}

} // namespace

bool EmFluxo::GerarRemessaCNAB240(TboCobranca& ACobranca, FonteTitulos& Titulos,
                                  DestinoRegistros& Remessa) {
    // An empty source raises an error before MontarArquivo is called.
    if (!Titulos.primeiro())
        throw Error(QStringLiteral("Não há títulos para gerar remessa"));
    MontarArquivo(Remessa, ACobranca, Titulos, kBanco104, kArquivo);
    return true;
}

bool EmFluxo::LerRetornoCNAB240(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                                const ReceberTitulo& Receber) {
    ExigirRetornoComLinhas(Retorno);
    const QString& cabecalho = *Retorno.linha();
    // The layout is set to laOutro before throwing, so the collection records the rejected layout.
    if (cabecalho.size() != 240) {
        ACobranca.setLayoutArquivo(laOutro);
        throw Error(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes")
                        .arg(cabecalho.size()));
    }
    ACobranca.setLayoutArquivo(laCNAB240);
    // Position 143 must read "2"; the remittance header built here writes "1" there.
    if (CampoRetorno(cabecalho, 143, 1) != u"2")
        throw Error(ACobranca.NomeArquivo() +
                    QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    // The bank code at 1-3 must equal 104.
    if (CampoRetorno(cabecalho, 1, 3) != kBanco104.codigo)
        throw Error(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                        .arg(kBanco104.codigo.toString(), kBanco104.nome.toString()));
    // Record type 0 at position 8 marks a file header.
    if (CampoRetorno(cabecalho, 8, 1) != u"0")
        throw Error(
            QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de "
                           "cobrança com layout CNAB240"));
    // One working title takes the header fields once and is reused for every title given to
    // Receber. Header data therefore reach all titles, and any field that T or U does not set
    // keeps its previous value.
    TboTitulo trabalho;
    LerCampos(kCabecalhoRetorno, cabecalho, trabalho);

    Retorno.avancar();
    // A file with only a header yields an empty string here, which fails the lot check with an
    // error instead of a null dereference.
    const QString lote = Retorno.linha() ? *Retorno.linha() : QString();
    // Positions 9-11 must read "T01": "T" where the remittance lot header writes "R", followed by
    // the "01" of positions 10-11.
    if (CampoRetorno(lote, 9, 3) != u"T01")
        throw Error(QStringLiteral("Este não é um lote de retorno de cobrança"));
    // File date and number come from the lot header, at 192-199 and 184-191.
    ACobranca.setDataArquivo(LerData8(CampoRetorno(lote, 192, 8)));
    ACobranca.setNumeroArquivo(LerInteiro(CampoRetorno(lote, 184, 8).trimmed()));
    Retorno.avancar();

    // A title is a T segment and the U right after it. Any other line (a
    // segment of another kind, a second lot's trailer and header, a U with
    // no T before it) is passed over, so every step advances. The last two
    // lines (lot and file trailers) are never read.
    const auto antesDosRodapes = [&Retorno] { return Retorno.linha(2) != nullptr; };
    // With T U T U followed by the two trailers, the loop ends when the lot trailer is current,
    // because no line lies two places past it.
    while (antesDosRodapes()) {
        if (!segmento(*Retorno.linha(), u'T')) {
            Retorno.avancar();
            continue;
        }
        LerCampos(kSegmentoT, *Retorno.linha(), trabalho);
        Retorno.avancar();
        // The U check also requires antesDosRodapes, so a T right before the trailers is never
        // paired with the lot trailer.
        if (antesDosRodapes() && segmento(*Retorno.linha(), u'U')) {
            LerCampos(kSegmentoU, *Retorno.linha(), trabalho);
            Retorno.avancar();
        } else {
            semSegmentoU(trabalho);
        }
        // Receber gets the same working title on every call, and the next segment T overwrites it.
        Receber(trabalho);
    }
    return true;
}

// List adapter: GerarRemessaNaLista runs the streaming generator against the QStringList.
bool GerarRemessaCNAB240(TboCobranca& ACobranca, QStringList& Remessa) {
    return GerarRemessaNaLista(EmFluxo::GerarRemessaCNAB240, ACobranca, Remessa);
}

// List adapter for reading: LerRetornoDaLista feeds the QStringList to the streaming reader.
bool LerRetornoCNAB240(TboCobranca& ACobranca, const QStringList& Retorno) {
    return LerRetornoDaLista(EmFluxo::LerRetornoCNAB240, ACobranca, Retorno);
}
