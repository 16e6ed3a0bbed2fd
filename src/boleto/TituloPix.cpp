// The title's Pix operations: the settings become the facade's records, one
// facade operation runs, and what comes back lands in the title's holder or
// in a query result.

#include "boleto/TboTitulo.h"

#include "common/Errors.h"
#include "pix/QrCode.h"

TConfiguracaoPix ConfiguracaoPixDe(const TEmissaoQrCode& e)
{
    TConfiguracaoPix c;
    c.ChavePIX = e.ChavePIX;
    c.RecebedorNome = e.RecebedorNome;
    c.RecebedorCEP = e.RecebedorCEP;
    c.RecebedorCidade = e.RecebedorCidade;
    c.RecebedorUF = e.RecebedorUF;
    c.Ambiente = e.Ambiente;
    c.TimeOut = e.TimeOut;
    c.CodigoBanco = e.CodigoBanco;
    c.ClientID = e.ClientID;
    c.ClientSecret = e.ClientSecret;
    c.ArqChavePrivada = e.ArqChavePrivada;
    c.ArqCertificado = e.ArqCertificado;
    c.SenhaCertificado = e.SenhaCertificado;
    c.Hosts = e.Hosts;
    c.ArquivoCA = e.ArquivoCA;
    c.CacheTls = e.CacheTls;
    return c;
}

// Payer, due date, amount, fine, interest, discount and the known txid: all
// a charge with due date takes.
TCobranca CobrancaComVencimentoDe(const TEmissaoQrCode& e)
{
    TCobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = e.ValorOriginal;
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = e.MultaValorPerc;
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = e.JurosValorPerc;
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = e.DescontoValorPerc;
    c.QR_TXID = e.TXID;
    return c;
}

namespace {

TCobranca cobrancaPix(const TEmissaoQrCode& e)
{
    TCobranca c = CobrancaComVencimentoDe(e);
    c.TempoExpiracao = e.TempoExpiracao;
    c.AlterarValor = e.AlterarValor;
    c.QR_IDLOCATION = e.idLocation;
    c.QR_LOCATION = e.Location;
    return c;
}

void copiarDeVolta(const TDadosQrCode& dados, TQrCodePIX& holder)
{
    holder.QrCode = dados.QrCode;
    holder.idLocation = dados.idLocation;
    holder.Location = dados.Location;
    holder.IdTX = dados.IdTX;
}

// A location id is a whole number; anything else is a conversion error.
qint64 numeroDaLocation(const QString& texto)
{
    bool ok = false;
    const qint64 id = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError::notInteger(texto);
    return id;
}

// Reads the location the settings name into the holder when its id is above
// 0; the settings lose their txid, which the location brings anew. False when
// no location was asked for.
bool lerLocation(TEmissaoQrCode& emissao, const TConfiguracaoPix& configuracao,
                 const TCobranca& cobranca, TQrCodePIX& holder)
{
    if (numeroDaLocation(cobranca.QR_IDLOCATION) <= 0)
        return false;
    emissao.TXID.clear();
    TDadosQrCode dados;
    TFQrCode::ConsultarLocation(configuracao, cobranca, dados);
    copiarDeVolta(dados, holder);
    return true;
}

} // namespace

std::unique_ptr<TConsultaImediata> TboTitulo::ConsultarCobrancaImediataTXId()
{
    auto resultado = std::make_unique<TConsultaImediata>();
    TEmissaoQrCode& emissao = EmissaoQrCode();
    if (emissao.Gerar != 1)
        return resultado;
    TQrCodePIX& holder = QRCodePix();
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoPixDe(emissao);
        TCobranca cobranca = cobrancaPix(emissao);
        TDadosPagamento pagamento;
        // One title object serves every title of a company: nothing of the
        // previous title's charge may survive into this query.
        holder = TQrCodePIX();

        const bool consultouLocation = lerLocation(emissao, configuracao, cobranca, holder);
        resultado->QrCodePIX = holder;
        if (consultouLocation)
            resultado->ConsultaJson = holder.IdTX;

        if (!holder.IdTX.isEmpty()) {
            cobranca.QR_TXID = holder.IdTX;
            emissao.TXID = holder.IdTX;
            TFQrCode::ConsultarCobrancaImediata(configuracao, cobranca, pagamento,
                                                resultado->CobCompleta);
            resultado->RetornoJson = resultado->CobCompleta.AsJSON();
            TPagamentoPix& dados = resultado->DadosPagamento;
            dados.endToEndId = pagamento.endToEndId;
            dados.Valor = pagamento.Valor;
            dados.DataHora = pagamento.DataHora;
            dados.Status = pagamento.Status;
            dados.Retorno = pagamento.Retorno;
        }
    } catch (...) {
        // The monitor reads a missing txid as "not found"; it must stay up
        // through any PSP fault.
    }
    return resultado;
}

TQrCodePIX& TboTitulo::ConsultarLocation()
{
    TEmissaoQrCode& emissao = EmissaoQrCode();
    TQrCodePIX& holder = QRCodePix();
    if (emissao.Gerar != 1)
        return holder;
    try {
        const TConfiguracaoPix configuracao = ConfiguracaoPixDe(emissao);
        const TCobranca cobranca = cobrancaPix(emissao);
        holder.QrCode.clear();
        lerLocation(emissao, configuracao, cobranca, holder);
    } catch (...) {
        // Reported only by what the holder lacks.
    }
    return holder;
}

TQrCodePIX& TboTitulo::GerarCobrancaImediataPix()
{
    TEmissaoQrCode& emissao = EmissaoQrCode();
    TQrCodePIX& holder = QRCodePix();
    if (emissao.Gerar != 1) {
        holder = TQrCodePIX();
        return holder;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoPixDe(emissao);
    const TCobranca cobranca = cobrancaPix(emissao);
    holder.QrCode.clear();
    emissao.TXID.clear();
    TDadosQrCode dados;
    TFQrCode::CriarCobrancaImediata(configuracao, cobranca, dados);
    copiarDeVolta(dados, holder);
    return holder;
}

TQrCodePIX& TboTitulo::GerarCobrancaPix()
{
    TEmissaoQrCode& emissao = EmissaoQrCode();
    TQrCodePIX& holder = QRCodePix();
    if (emissao.Gerar != 1) {
        holder = TQrCodePIX();
        return holder;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoPixDe(emissao);
    const TCobranca cobranca = CobrancaComVencimentoDe(emissao);
    if (!cobranca.QR_TXID.isEmpty()) {
        try {
            TFQrCode::CancelarCobranca(configuracao, cobranca);
        } catch (...) {
            // The old charge may already be gone; the new one matters.
        }
    }
    emissao.TXID.clear();
    TDadosQrCode dados;
    TFQrCode::CriarCobranca(configuracao, cobranca, dados);
    copiarDeVolta(dados, holder);
    return holder;
}

bool TboTitulo::CancelarCobrancaPix()
{
    const TEmissaoQrCode& emissao = EmissaoQrCode();
    if (emissao.Gerar != 1)
        return false;
    return TFQrCode::CancelarCobranca(ConfiguracaoPixDe(emissao), CobrancaComVencimentoDe(emissao));
}

TQrCodePIX& TboTitulo::GerarLocationPix()
{
    TEmissaoQrCode& emissao = EmissaoQrCode();
    TQrCodePIX& holder = QRCodePix();
    if (emissao.Gerar != 1) {
        holder = TQrCodePIX();
        return holder;
    }
    const TConfiguracaoPix configuracao = ConfiguracaoPixDe(emissao);
    const TCobranca cobranca = cobrancaPix(emissao);
    holder.IdTX = cobranca.QR_TXID;
    TDadosQrCode dados;
    if (cobranca.QR_IDLOCATION.trimmed().isEmpty()) {
        emissao.TXID.clear();
        TFQrCode::CriarLocation(configuracao, cobranca, dados);
        copiarDeVolta(dados, holder);
        return holder;
    }
    TFQrCode::GerarQRCodeDinamicoLocIndependente(configuracao, cobranca, dados);
    holder.QrCode = dados.QrCode;
    holder.idLocation = dados.idLocation;
    holder.Location = dados.Location;
    if (!dados.IdTX.trimmed().isEmpty())
        holder.IdTX = dados.IdTX;
    return holder;
}
