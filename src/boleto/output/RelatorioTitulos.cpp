/*
 * Builds the plain-text report of a collection: one block of file data, then one block per title.
 * Each title block holds its occurrence, numbers, non-empty dates and positive amounts, then the
 * beneficiary and payer lines and the instructions. Tables map occurrence and inscription enums to
 * texts and formatters. Labels are padded so the colons line up, and dates and amounts always pass
 * through DataRelatorio and ValorRelatorio. GerarRelatorio builds the header with
 * LinhasArquivoRelatorio and then appends one title block per item of fTitulos, in list order.
 */
#include "boleto/output/RelatorioTitulos.h"

#include "boleto/Formatar.h"
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/output/FormatoBoleto.h"
#include "common/Cnpj.h"

#include <QStringBuilder>

#include <iterator>


namespace {

// One row of the occurrence table. TextoOcorrencia scans it linearly, so row order only matters if
// an occurrence were listed twice, in which case the first row wins.
struct TextoDeOcorrencia {
    TTipoOcorrencia ocorrencia;
    const char16_t* texto;
};

// Occurrences missing from this table are reported as "Outra ocorrência não identificada" by
// TextoOcorrencia.
constexpr TextoDeOcorrencia kOcorrencias[] = {
    {toRemessaRegistrar, u"Registrar o título no banco"},
    {toRemessaBaixar, u"Baixar o título no banco"},
    {toRemessaDebitarEmConta, u"Debitar em conta"},
    {toRemessaConcederAbatimento, u"Conceder abatimento"},
    {toRemessaCancelarAbatimento, u"Cancelar abatimento"},
    {toRemessaConcederDesconto, u"Conceder desconto"},
    {toRemessaCancelarDesconto, u"Cancelar desconto"},
    {toRemessaAlterarVencimento, u"Alterar vencimento"},
    {toRemessaProtestar, u"Protestar o título"},
    {toRemessaCancelarInstrucaoProtesto, u"Cancelar instrução de protesto"},
    {toRemessaDispensarJuros, u"Dispensar juros"},
    {toRemessaAlterarNomeEnderecoSacado, u"Alterar nome e endereço do sacado"},
    {toRemessaOutrasOcorrencias, u"Outras ocorrências de remessa"},
    {toRetornoRegistroConfirmado, u"Registro do título foi confirmado"},
    {toRetornoRegistroRecusado, u"Registro do título foi recusado"},
    {toRetornoComandoRecusado, u"Comando recusado"},
    {toRetornoLiquidado, u"O título foi liquidado"},
    {toRetornoBaixado, u"O título foi baixado"},
    {toRetornoRecebimentoInstrucaoBaixar, u"Recebimento de instrução para baixar título"},
    {toRetornoBaixaOuLiquidacaoEstornada, u"Baixa / liquidação estornada"},
    {toRetornoTituloEmSer, u"Título em ser"},
    {toRetornoRecebimentoInstrucaoConcederAbatimento,
     u"Recebimento de instrução para conceder abatimento"},
    {toRetornoAbatimentoConcedido, u"Abatimento concedido"},
    {toRetornoRecebimentoInstrucaoCancelarAbatimento,
     u"Recebimento de instrução para cancelar abatimento"},
    {toRetornoAbatimentoCancelado, u"Abatimento cancelado"},
    {toRetornoRecebimentoInstrucaoConcederDesconto,
     u"Recebimento de instrução para conceder desconto"},
    {toRetornoDescontoConcedido, u"Desconto concedido"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto,
     u"Recebimento de instrução para cancelar desconto"},
    {toRetornoDescontoCancelado, u"Desconto cancelado"},
    {toRetornoRecebimentoInstrucaoAlterarDados, u"Recebimento de instrução para alterar dados"},
    {toRetornoDadosAlterados, u"Dados alterados"},
    {toRetornoRecebimentoInstrucaoAlterarVencimento,
     u"Recebimento de instrução para alterar vencimento"},
    {toRetornoVencimentoAlterado, u"Vencimento alterado"},
    {toRetornoRecebimentoInstrucaoProtestar, u"Recebimento de instrução para protestar título"},
    {toRetornoProtestado, u"Título protestado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, u"Recebimento de instrução para sustar protesto"},
    {toRetornoProtestoSustado, u"Protesto sustado"},
    {toRetornoDebitoEmConta, u"Debitado em conta"},
    {toRetornoRecebimentoInstrucaoAlterarNomeSacado,
     u"Recebimento de instrução para alterar nome do sacado"},
    {toRetornoNomeSacadoAlterado, u"Nome do sacado alterado"},
    {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     u"Recebimento instrução para alterar endereço do sacado"},
    {toRetornoEnderecoSacadoAlterado, u"Endereço do sacado alterado"},
    {toRetornoEncaminhadoACartorio, u"Título encaminhado para cartório"},
    {toRetornoRetiradoDeCartorio, u"Título retirado do cartório"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, u"Recebimento de instrucão para dispensar juros"},
    {toRetornoJurosDispensados, u"Juros dispensados"},
    {toRetornoManutencaoTituloVencido, u"Manutenção de título vencido"},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
     u"Recebimento de instrução para alterar tipo de cobrança"},
    {toRetornoTipoCobrancaAlterado, u"Tipo de cobrança alterado"},
    {toRetornoDespesasProtesto, u"Despesas com protesto"},
    {toRetornoDespesasSustacaoProtesto, u"Despesas com sustação de protesto"},
    {toRetornoProtestoOuSustacaoEstornado, u"Protesto ou sustação estornado"},
    {toRetornoDebitoTarifas, u"Débito de tarifas"},
    {toRetornoOutrasOcorrencias, u"Outra ocorrência de retorno"},
};

// Formatter for individuals' numbers, applied through FormatarComMascara with the mask written
// here.
QString numeroCPF(const QString& numero) {
    return FormatarComMascara(u"!###\\.###\\.###\\.###\\-##;0; ", numero);
}

// Identity formatter for tiOutro, so that every kInscricoes row holds a function of the same
// signature.
QString numeroComoEsta(const QString& numero) {
    return numero;
}

// Label and number formatter for one inscription type. A plain function pointer keeps the table
// constexpr.
struct TextoDeInscricao {
    TTipoInscricao tipo;
    const char16_t* rotulo;
    QString (*numero)(const QString&);
};

// linhasDaPessoa emits a name line for each row matching the person's type. With distinct types
// that is at most one line, and a type found in no row gives no name line at all.
constexpr TextoDeInscricao kInscricoes[] = {
    {tiPessoaFisica, u" Nome / CPF      : ", numeroCPF},
    {tiPessoaJuridica, u" Nome / CNPJ     : ", Cnpj::Formatar},
    {tiOutro, u" Nome / Inscrição: ", numeroComoEsta},
};

// Eight digits, so that a whole CEP is shown.
constexpr QStringView kMascaraCEP = u"#####\\-###;0; ";

// Blank-only text counts as absent, e.g. "   " gives false.
bool presente(QStringView texto) {
    return !texto.trimmed().isEmpty();
}

// Whether any of the texts has more than blanks: as if they were joined.
template <typename... Textos> bool algumPresente(const Textos&... textos) {
    // Fold over ||, stopping at the first text that has more than blanks.
    return (presente(textos) || ...);
}

// Lines are built with QStringBuilder: one allocation each rather than one
// per piece, which shows in reports of a hundred thousand titles.
void linhasDaPessoa(QStringList& linhas, const TboPessoa& pessoa) {
    // Name line, labelled by the person's inscription type and followed by the number formatted
    // for that type.
    for (const TextoDeInscricao& inscricao : kInscricoes) {
        if (inscricao.tipo != pessoa.TipoInscricao())
            continue;
        linhas.append(QStringView(inscricao.rotulo) % pessoa.Nome() % u" / " %
                      inscricao.numero(pessoa.NumeroCPFCGC()));
    }
    // The address line is written whole once any part has text. Missing parts leave their
    // separators in place, so a lone city still prints the " - " between empty fields.
    const TboEndereco& e = pessoa.Endereco();
    if (algumPresente(e.Rua(), e.Numero(), e.Complemento(), e.Bairro(), e.Cidade(), e.Estado(),
                      e.CEP()))
        linhas.append(u" Endereço        : " % e.Rua() % u' ' % e.Numero() % u' ' %
                      e.Complemento() % u" - " % e.Bairro() % u" - " % e.Cidade() % u" - " %
                      e.Estado() % u" - " % FormatarComMascara(kMascaraCEP, e.CEP()));
    // The bank line appears only when the bank code has text. Agency and account parts are
    // trimmed, while code, digit and bank name are not.
    const TboContaBancaria& conta = pessoa.ContaBancaria();
    const TboBanco& banco = conta.Banco();
    if (presente(banco.Codigo()))
        linhas.append(u" Banco/Ag./Conta : " % banco.Codigo() % u'-' % banco.Digito() % u" - " %
                      banco.Nome() % u" / " % conta.CodigoAgencia().trimmed() % u" / " %
                      conta.NumeroConta().trimmed() % u'-' % conta.DigitoConta().trimmed());
}

// Beneficiary lines are the person lines plus the beneficiary code. The code line appears if code
// or digit has text, e.g. code "123" with a blank digit prints "123-".
void linhasDoCedente(QStringList& linhas, const TboCedente& cedente) {
    linhasDaPessoa(linhas, cedente);
    if (algumPresente(cedente.CodigoCedente(), cedente.DigitoCodigoCedente()))
        linhas.append(u" Código cedente  : " % cedente.CodigoCedente().trimmed() % u'-' %
                      cedente.DigitoCodigoCedente().trimmed());
}

// The line "rótulo" + text when the condition holds.
void se(QStringList& linhas, bool condicao, const char16_t* rotulo, const QString& valor) {
    if (condicao)
        linhas.append(QStringView(rotulo) % valor);
}

// Title block: a blank line, the title data, the CEDENTE and SACADO sections, the instructions,
// then a blank line and an 80-dash rule.
void linhasDoTitulo(QStringList& linhas, const TboTitulo& t) {
    linhas.append(QString());
    // Always written, even for an occurrence the table lacks.
    linhas.append(QStringLiteral("Tipo ocorrência  : ") + TextoOcorrencia(t.TipoOcorrencia()));
    se(linhas, presente(t.MotivoRejeicaoComando()), u"Motivo rejeição  : ",
       t.MotivoRejeicaoComando());
    se(linhas, presente(t.SeuNumero()), u"Seu número       : ", t.SeuNumero());
    // The check digit is computed by the title and appended only when the beneficiary's account
    // sets ImprimirDigitoBoleto to 1.
    if (presente(t.NossoNumero())) {
        QString nossoNumero = t.NossoNumero();
        if (t.Cedente().ContaBancaria().ImprimirDigitoBoleto() == 1)
            nossoNumero += u'-' + t.CalcularDigitoNossoNumero();
        linhas.append(QStringLiteral("Nosso número     : ") + nossoNumero);
    }
    se(linhas, presente(t.Carteira()), u"Carteira         : ", t.Carteira());
    se(linhas, presente(t.NumeroDocumento()), u"Número documento : ", t.NumeroDocumento());

    // A default-constructed Money serves as zero. The helpers below omit a date equal to 0 and an
    // amount that is zero or negative.
    const Money zero;
    const auto data = [&](TDateTime valor, const char16_t* rotulo) {
        se(linhas, valor != 0, rotulo, DataRelatorio(valor));
    };
    const auto valor = [&](Money quantia, const char16_t* rotulo) {
        se(linhas, quantia > zero, rotulo, ValorRelatorio(quantia));
    };
    data(t.DataDocumento(), u"Data documento   : ");
    data(t.DataVencimento(), u"Data vencimento  : ");
    data(t.DataOcorrencia(), u"Data ocorrência  : ");
    data(t.DataCredito(), u"Data crédito     : ");
    // Written even when the amount is zero, unlike the other amounts.
    linhas.append(QStringLiteral("Valor documento  : ") + ValorRelatorio(t.ValorDocumento()));
    valor(t.ValorDespesaCobranca(), u"Despesa cobrança : ");
    data(t.DataAbatimento(), u"Abatimento até   : ");
    valor(t.ValorAbatimento(), u"Valor abatimento : ");
    // With both a discount amount and a date, the amount is shown per day with its limit date.
    // Otherwise the plain amount is shown, and nothing at all if it is not positive.
    if (t.ValorDesconto() > zero && t.DataDesconto() != 0) {
        data(t.DataDesconto(), u"Desconto até     : ");
        valor(t.ValorDesconto(), u"Vr. desconto/dia : ");
    } else {
        valor(t.ValorDesconto(), u"Valor desconto   : ");
    }
    // Same choice for interest: with a date the amount is labelled per day from that date,
    // otherwise as a plain mora/juros amount.
    if (t.ValorMoraJuros() > zero && t.DataMoraJuros() != 0) {
        data(t.DataMoraJuros(), u"Juros a partir de: ");
        valor(t.ValorMoraJuros(), u"Valor juros/dia  : ");
    } else {
        valor(t.ValorMoraJuros(), u"Valor mora/juros : ");
    }
    valor(t.ValorOutrosCreditos(), u"Outros acréscimos: ");
    valor(t.ValorIOF(), u"Valor IOF        : ");
    // Shown only when a credit date exists. For example, document 100.00, fee 2.50, discount 5.00
    // and interest 1.20 give 100.00 − 2.50 − 0 − 5.00 + 1.20 + 0 − 0 = 93.70.
    se(linhas, t.DataCredito() != 0, u"Valor do crédito : ",
       ValorRelatorio(t.ValorDocumento() - t.ValorDespesaCobranca() - t.ValorAbatimento() -
                      t.ValorDesconto() + t.ValorMoraJuros() + t.ValorOutrosCreditos() -
                      t.ValorOutrasDespesas()));
    data(t.DataProtesto(), u"Protestar em     : ");
    data(t.DataBaixa(), u"Baixar em        : ");

    linhas.append(QStringLiteral("CEDENTE"));
    linhasDoCedente(linhas, t.Cedente());
    linhas.append(QStringLiteral("SACADO"));
    linhasDaPessoa(linhas, t.Sacado());
    // The instructions are joined into a single list entry with embedded newlines. The block is
    // dropped when they hold only blanks.
    const QString instrucoes = t.Instrucoes().join(u'\n');
    if (presente(instrucoes)) {
        linhas.append(QStringLiteral("<INSTRUÇÕES>     :"));
        linhas.append(instrucoes);
    }
    linhas.append(QString());
    linhas.append(QString(80, u'-'));
}

} // namespace

// Linear scan over kOcorrencias, returning the first matching row's text.
QString TextoOcorrencia(TTipoOcorrencia ocorrencia) {
    for (const TextoDeOcorrencia& linha : kOcorrencias)
        if (linha.ocorrencia == ocorrencia)
            return QString::fromUtf16(linha.texto);
    return QStringLiteral("Outra ocorrência não identificada");
}

QString DataRelatorio(TDateTime data) {
    return FormatarData(data);
}

// A time of day of exactly 00:00:00.000 gives the date alone; e.g. a value at 14:30 gives the date
// followed by " 14:30:00".
QString DataHoraRelatorio(TDateTime data) {
    const QTime hora = DayCount::toTime(data);
    if (hora.msecsSinceStartOfDay() == 0)
        return DataRelatorio(data);
    return DataRelatorio(data) + u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
}

// Halves are rounded away from zero, for negative amounts as well as positive ones.
QString ValorRelatorio(Money valor) {
    return valor.toBrazilianString(Rounding::HalfAwayFromZero);
}

// Header block framed by two 80-character "=" rules, each with a blank line on its inner side.
QStringList LinhasArquivoRelatorio(const TboCobranca& cobranca) {
    QStringList linhas;
    linhas.append(QString(80, u'='));
    linhas.append(QString());
    linhas.append(QStringLiteral("Nome do arquivo  : ") + cobranca.NomeArquivo());
    linhas.append(QStringLiteral("Número do arquivo: ") + QString::number(cobranca.NumeroArquivo()));
    linhas.append(QStringLiteral("Data do arquivo  : ") + DataHoraRelatorio(cobranca.DataArquivo()));
    // LayoutArquivo and TipoMovimento are used directly as array indexes, so their values must
    // stay within 0..2 and 0..4 and keep the order of these texts.
    constexpr const char16_t* kLayouts[] = {u"CNAB240", u"CNAB400", u"Outro"};
    linhas.append(QStringLiteral("Layout do arquivo: ") +
                  QString::fromUtf16(kLayouts[cobranca.LayoutArquivo()]));
    constexpr const char16_t* kMovimentos[] = {u"Remessa", u"Retorno", u"Remessa - Teste",
                                               u"Retorno - Teste", u"Outro"};
    linhas.append(QStringLiteral("Tipo de movimento: ") +
                  QString::fromUtf16(kMovimentos[cobranca.TipoMovimento()]));
    linhas.append(QString());
    linhas.append(QString(80, u'='));
    return linhas;
}

// Lets a caller that reads titles one at a time append each block without holding a TboCobranca.
void LinhasTituloRelatorio(QStringList& linhas, const TboTitulo& titulo) {
    linhasDoTitulo(linhas, titulo);
}

// The whole report is built in memory, and the caller owns the returned list.
std::unique_ptr<QStringList> TboCobranca::GerarRelatorio() const {
    auto linhas = std::make_unique<QStringList>(LinhasArquivoRelatorio(*this));
    for (int i = 0; i < fTitulos->Count(); ++i)
        LinhasTituloRelatorio(*linhas, fTitulos->Items(i));
    return linhas;
}
