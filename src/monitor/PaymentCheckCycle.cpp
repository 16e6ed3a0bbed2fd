/*
 * Runs one worker cycle of Pix payment checks. ConsultarRetornoCobranca reads the company's open
 * titles. For each row, consultarTitulo builds a TConfiguracaoPix from the row and the worker's
 * PSP access, asks the shared title object for the charge through ConsultarRecebimento, writes the
 * txid back, and passes a concluded charge to the Settlement. Any error outside the per-title
 * guards ends the cycle in registrarErro, which records the message on the resource's row.
 */
#include "monitor/PaymentCheckCycle.h"

#include "boleto/TboTitulo.h"
#include "common/Errors.h"
#include "erp/ErpConnection.h"
#include "erp/ErpStatements.h"
#include "monitor/Settlement.h"
#include "monitor/WorkerContext.h"

namespace {

constexpr int AmbienteProducao = 1;

} // namespace

TConfiguracaoPix PaymentCheckCycle::configuracaoPix(const ErpRow& row) const
{
    TConfiguracaoPix c;
    c.ChavePIX = row.text(QStringLiteral("qr_code_chave_pix"));
    c.RecebedorNome = row.text(QStringLiteral("nome_cedente"));
    c.RecebedorCEP = row.text(QStringLiteral("cep_cedente"));
    c.RecebedorCidade = row.text(QStringLiteral("cidade_cedente"));
    c.RecebedorUF = row.text(QStringLiteral("uf_cedente"));
    // Every charge is queried in the production environment; only the time-out, hosts, CA and TLS
    // cache come from the worker rather than from the row.
    c.Ambiente = AmbienteProducao;
    c.TimeOut = m_pix.timeoutMs;
    c.CodigoBanco = row.number(QStringLiteral("codigo_banco"));
    c.ClientID = row.text(QStringLiteral("qr_code_client_id"));
    c.ClientSecret = row.text(QStringLiteral("qr_code_client_secret"));
    c.ArqChavePrivada = row.text(QStringLiteral("qr_code_caminho_arq_key"));
    c.ArqCertificado = row.text(QStringLiteral("qr_code_caminho_certificado"));
    c.Hosts = m_pix.hosts;
    c.ArquivoCA = m_pix.caBundle;
    c.CacheTls = m_pix.cacheTls;
    return c;
}

bool PaymentCheckCycle::ConsultarRecebimento(const TConfiguracaoPix& vConfiguracaoPix,
                                             std::unique_ptr<TConsultaImediata>& vConsultaImediata)
{
    // A null holder gets an empty one, so that its location fields can be read below.
    if (!vConsultaImediata)
        vConsultaImediata = std::make_unique<TConsultaImediata>();
    TEmissaoQrCode& e = m_context.titulo.EmissaoQrCode();
    e.Gerar = 1;
    e.ChavePIX = vConfiguracaoPix.ChavePIX;
    e.Ambiente = vConfiguracaoPix.Ambiente;
    e.TimeOut = vConfiguracaoPix.TimeOut;
    e.CodigoBanco = vConfiguracaoPix.CodigoBanco;
    e.ClientID = vConfiguracaoPix.ClientID;
    e.ClientSecret = vConfiguracaoPix.ClientSecret;
    e.ArqChavePrivada = vConfiguracaoPix.ArqChavePrivada;
    e.ArqCertificado = vConfiguracaoPix.ArqCertificado;
    e.RecebedorNome = vConfiguracaoPix.RecebedorNome;
    e.RecebedorCEP = vConfiguracaoPix.RecebedorCEP;
    e.RecebedorCidade = vConfiguracaoPix.RecebedorCidade;
    e.RecebedorUF = vConfiguracaoPix.RecebedorUF;
    e.Hosts = vConfiguracaoPix.Hosts;
    e.ArquivoCA = vConfiguracaoPix.ArquivoCA;
    e.CacheTls = vConfiguracaoPix.CacheTls;
    // Any txid left over from the previous title is cleared; only the holder's location is passed
    // on.
    e.TXID.clear();
    e.idLocation = vConsultaImediata->QrCodePIX.idLocation;
    e.Location = vConsultaImediata->QrCodePIX.Location;
    try {
        // On success the holder is replaced even when the answer carries no txid, and that case
        // yields false.
        vConsultaImediata = m_context.titulo.ConsultarCobrancaImediataTXId();
        return !vConsultaImediata->QrCodePIX.IdTX.isEmpty();
    } catch (...) {
        return false;
    }
}

void PaymentCheckCycle::updateTXID(const QString&, const QString& pTXID, double pSequencialTitulo)
{
    try {
        m_context.connection.execute(ErpStatement::UpdateTxid,
                                     {ErpBind::number(QStringLiteral("sequencial"), pSequencialTitulo),
                                      ErpBind::text(QStringLiteral("qr_code_id_tx"), pTXID)});
    } catch (...) {
        // Stored again by the next cycle; nothing else depends on it.
    }
}

void PaymentCheckCycle::consultarTitulo(const ErpRow& row)
{
    m_context.log(QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:")
                  + row.text(QStringLiteral("sequencial_titulo_receber")));
    const TConfiguracaoPix configuracao = configuracaoPix(row);
    auto consulta = std::make_unique<TConsultaImediata>();
    // The stored txid and location seed the holder, so a failed lookup still leaves the row's txid
    // in it, and that txid is written back below.
    consulta->QrCodePIX.IdTX = row.text(QStringLiteral("qr_code_id_tx"));
    consulta->QrCodePIX.idLocation = row.integralText(QStringLiteral("qr_code_id_location"));
    // The result only labels the history row as OK or ERRO; what follows depends on the holder's
    // contents.
    const QString tipoConsulta =
        ConsultarRecebimento(configuracao, consulta) ? QStringLiteral("OK") : QStringLiteral("ERRO");
    m_context.log(QStringLiteral("|Consulta Location Termino... id Location: ") + consulta->QrCodePIX.idLocation
                  + QStringLiteral(" Status: ") + PixStatusCobrancaToString(consulta->CobCompleta.status));
    if (!consulta->QrCodePIX.IdTX.isEmpty()) {
        const double sequencial = row.number(QStringLiteral("sequencial_titulo_receber"));
        updateTXID(consulta->QrCodePIX.idLocation, consulta->QrCodePIX.IdTX, sequencial);
        // Only a concluded charge reaches the settlement; for any other status, only the txid is
        // stored.
        if (consulta->CobCompleta.status == stcCONCLUIDA)
            m_settlement.updateDados(tipoConsulta, *consulta, sequencial,
                                     row.number(QStringLiteral("id_instrucao_liquida_bolecode")),
                                     row.number(QStringLiteral("sequencial_conta_corrente")));
    }
    m_context.log(QStringLiteral("|Aguardando Próxima Consulta..."));
}

void PaymentCheckCycle::registrarErro()
{
    // The record's id must be an integer; otherwise the error escapes to the
    // worker, which ends with "Erro na thread".
    m_context.connection.execute(
        ErpStatement::RegistraErro,
        {ErpBind::text(QStringLiteral("xMotivo"), QStringLiteral("|EXCEPTION: ") + m_xMotivo),
         ErpBind::integer(QStringLiteral("id"), ErpValue::toInteger(m_context.cnpj.IdIntegracaoRecurso()))});
    // The log line comes after the write, so a failing write leaves no log line.
    m_context.log(QStringLiteral("|Erro Processo: ") + m_xMotivo);
}

bool PaymentCheckCycle::ConsultarRetornoCobranca(const std::function<void()>& reopenResource)
{
    m_context.log(QStringLiteral("|Consultando Lotes Boletos..."));
    try {
        const ErpRows titulos = m_context.connection.query(
            ErpStatement::BuscaTitulosPix, {ErpBind::text(QStringLiteral("codigo_empresa"), m_context.cnpj.CodigoEmpresa())});
        for (const ErpRow& row : titulos)
            consultarTitulo(row);
        // The resource row is re-read only after every title has gone through; an exception there
        // also counts as a failed cycle.
        reopenResource();
        return true;
    } catch (...) {
        // Only the message is kept here. The record is written outside the catch, so an error
        // while writing it propagates to the worker.
        m_xMotivo = messageOf(std::current_exception());
    }
    registrarErro();
    return false;
}
