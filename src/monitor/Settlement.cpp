/*
 * Settles a concluded Pix charge on its ERP title. updateDados checks the billing instruction and
 * the open balance, draws a history id through GetSequence, inserts the history row with both JSON
 * texts, and then runs the settlement statement. History ids come from named sequences, each
 * mapped to its statement in kSequences.
 */
#include "monitor/Settlement.h"

#include "boleto/PixTitulo.h"
#include "common/DayCount.h"
#include "common/Errors.h"
#include "erp/ErpConnection.h"
#include "erp/ErpError.h"
#include "erp/ErpStatements.h"
#include "monitor/WorkerContext.h"

#include <array>

namespace {

// The sequences the program draws from, and the statement that reads each.
struct SequenceStatement {
    const QString& sequence;
    const QString& statement;
};
// statementOfSequence matches sequence names case-insensitively, and any name not listed here
// throws.
const std::array<SequenceStatement, 1> kSequences{{
    {Settlement::SequenciaHistorico, ErpStatement::SequenciaHistorico},
}};

const QString& statementOfSequence(const QString& sequence)
{
    for (const SequenceStatement& entry : kSequences) {
        if (entry.sequence.compare(sequence, Qt::CaseInsensitive) == 0)
            return entry.statement;
    }
    throw ErpError(QStringLiteral("Sequência desconhecida: %1").arg(sequence));
}

// The history id is drawn as text; the settlement takes it as a number.
double historyIdNumber(const QString& id)
{
    bool ok = false;
    // For example, "1042" gives 1042.0, while a text that is not a whole number, such as "10.5",
    // throws.
    const qint64 number = id.toLongLong(&ok);
    if (!ok)
        throw ConversionError::notFloat(id);
    return static_cast<double>(number);
}

// The payment's wall clock as the PSP wrote it; no date binds NULL.
QDateTime creditDate(TDateTime dataHora)
{
    return dataHora == 0 ? QDateTime() : DayCount::toDateTime(dataHora);
}

} // namespace

QString Settlement::GetSequence(const QString& Sequence)
{
    try {
        // Only the first row's id column is used.
        const ErpRows rows = m_context.connection.query(statementOfSequence(Sequence));
        if (rows.empty())
            throw ErpError(QStringLiteral("A sequência não retornou valor."));
        return rows.front().integralText(QStringLiteral("id"));
    } catch (...) {
        // Every failure, the unknown-sequence error included, is rethrown as an Error with this
        // prefix, which ends updateDados before any insert.
        throw Error(QStringLiteral("Erro ao criar a sequence: ") + messageOf(std::current_exception()));
    }
}

void Settlement::updateDados(const QString& tipo_consulta, const TConsultaImediata& pConsultaImediata,
                             double pSequencialTitulo, double pid_instrucao, double pSequencialContaCorrente)
{
    // Without a billing instruction nothing is written; the title is only logged.
    if (pid_instrucao <= 0) {
        m_context.log(QStringLiteral("|Não esta cadastrado o instruçao de cobrança para pagamento com QR Code(PIX)"));
        return;
    }
    ErpConnection& connection = m_context.connection;
    const ErpRows aberto =
        connection.query(ErpStatement::ValorAberto, {ErpBind::number(QStringLiteral("pSequencialTitulo"), pSequencialTitulo)});
    // Settled meanwhile, or gone.
    if (aberto.empty())
        return;
    const double v_valor_aberto = aberto.front().number(QStringLiteral("valor_aberto"));
    // A zero or negative open balance means nothing is left to settle.
    if (v_valor_aberto <= 0)
        return;
    const QString v_numero_titulo = aberto.front().text(QStringLiteral("numero_titulo"));

    m_context.log(QStringLiteral("|Inserindo o Historico"));
    // The id is kept in a member so that the settlement call below refers to the same history row.
    m_vSequenceHistorico = GetSequence(SequenciaHistorico);
    // Only the payment part of the charge feeds the history's return JSON and the settlement.
    const TPagamentoPix& pagamento = pConsultaImediata.DadosPagamento;
    // Both large texts as text: the payer's name may hold any character.
    connection.execute(ErpStatement::InsereHistorico,
                       {ErpBind::text(QStringLiteral("id_titulo_receber_histbolecode"), m_vSequenceHistorico),
                        ErpBind::number(QStringLiteral("sequencial_titulo_receber"), pSequencialTitulo),
                        ErpBind::text(QStringLiteral("resultado"), tipo_consulta),
                        ErpBind::text(QStringLiteral("mensagem"), tipo_consulta),
                        ErpBind::largeText(QStringLiteral("json_envio"), pConsultaImediata.ConsultaJson),
                        ErpBind::largeText(QStringLiteral("json_retorno"), QString::fromUtf8(pagamento.Retorno))});
    m_context.log(QStringLiteral("|Inserido o Historico Seq: ") + m_vSequenceHistorico);

    // The history row is written for every charge that got this far; settlement also needs a
    // concluded payment with a positive amount.
    if (pagamento.Status != stcCONCLUIDA || v_valor_aberto <= 0 || pagamento.Valor <= 0)
        return;
    try {
        // p_id_tit_receber_histbolecode links the settlement to the history row just inserted,
        // converted from its text id.
        connection.execute(
            ErpStatement::ProcessarLiquidacao,
            {ErpBind::number(QStringLiteral("p_id_tit_receber_histbolecode"), historyIdNumber(m_vSequenceHistorico)),
             ErpBind::number(QStringLiteral("p_codigo_instrucao_cobranca"), pid_instrucao),
             ErpBind::number(QStringLiteral("p_sequencial_titulo_receber"), pSequencialTitulo),
             ErpBind::text(QStringLiteral("p_numero_titulo"), v_numero_titulo),
             ErpBind::number(QStringLiteral("p_sequencial_conta_corrente"), pSequencialContaCorrente),
             ErpBind::date(QStringLiteral("p_data_credito"), creditDate(pagamento.DataHora)),
             ErpBind::number(QStringLiteral("p_valor_pago"), pagamento.Valor),
             ErpBind::text(QStringLiteral("p_numero_comprovante"), pagamento.endToEndId),
             ErpBind::number(QStringLiteral("p_valor_aberto"), v_valor_aberto)});
    } catch (...) {
        // The history row stays; the next cycle tries again while the title is open.
        m_context.log(QStringLiteral("|Erro ao processar a liquidação"));
    }
}
