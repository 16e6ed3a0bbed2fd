/*
 * Creates, looks up and cancels Pix charges and locations through one PSP, and turns them into QR
 * text for the caller. Each public call builds its own PSP and Pix objects on the stack and
 * configures them with ConfigurarPIXCD, which serves only bank code 341. It then fills the
 * endpoint's request, runs one or two exchanges and copies the result into TDadosQrCode or
 * TDadosPagamento. A refused configuration or a failed exchange resets the output. A bad amount,
 * enumeration or payer document throws EPixException before the charge is requested.
 */
#include "pix/QrCode.h"

#include "common/Cnpj.h"
#include "common/Errors.h"
#include "pix/BRCode.h"
#include "pix/PixCD.h"
#include "pix/PixCDLoc.h"
#include "pix/PixChave.h"

#include <QUuid>

#include <algorithm>

namespace {

constexpr double CodigoBanco341 = 341;
constexpr int MaxNomeDevedor = 200;

// Converts through Money::fromDouble and throws, quoting the value, when no amount comes back, so
// such a value never reaches a request.
Money valorFixo(double valor)
{
    const std::optional<Money> convertido = Money::fromDouble(valor);
    if (!convertido)
        throw EPixException(QStringLiteral("Valor inválido: %1").arg(valor));
    return *convertido;
}

// An integer that selects an enumeration (from the ERP or a caller): one
// out of range is refused with a message, never cast.
template <typename Enum>
Enum enumeracao(int valor, Enum ultimo, const char16_t* mensagem)
{
    // Accepts 0 through ultimo inclusive. With ultimo equal to 2, a value of 3 or -1 throws, and
    // the message's %1 is filled with that number.
    if (valor < 0 || valor > static_cast<int>(ultimo))
        throw EPixException(QString::fromUtf16(mensagem).arg(valor));
    return static_cast<Enum>(valor);
}

bool ehArquivoPFX(const QString& caminho)
{
    // Decided by the extension alone, in any letter case: "cert.PFX" and "cert.p12" count,
    // "cert.pem" does not.
    return caminho.endsWith(QLatin1String(".pfx"), Qt::CaseInsensitive)
           || caminho.endsWith(QLatin1String(".p12"), Qt::CaseInsensitive);
}

QString apenasDigitos(const QString& texto)
{
    QString digitos;
    for (QChar c : texto) {
        // Keeps only ASCII digits; punctuation, spaces and letters drop out.
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    }
    return digitos;
}

// The payer's document: an alphanumeric CNPJ is its fourteen letters and
// digits, upper-cased; anything else counts by its digits alone.
QString documentoDoDevedor(const QString& documento)
{
    const QString cnpj = Cnpj::Normalizar(documento);
    const bool alfanumerico = std::any_of(cnpj.begin(), cnpj.end(), [](QChar c) { return c.isLetter(); });
    // A formatted CPF such as "123.456.789-09" takes the digit path when Normalizar's result holds
    // no letter, giving "12345678909". A result that has letters but not fourteen characters also
    // falls back to the digits.
    return alfanumerico && cnpj.size() == 14 ? cnpj : apenasDigitos(documento);
}

// The payer's document check: the count of characters first, then the check digits.
void validarDocumento(const QString& documento)
{
    struct Regra {
        qsizetype tamanho;
        bool (*valido)(QStringView);
        const char16_t* tamanhoErrado;
        const char16_t* invalido;
    };
    static const Regra Cpf{11, &CPFValido, u"CPF deve ter 11 dígitos. (Apenas números)", u"CPF inválido."};
    static const Regra Cnpj{14, &::Cnpj::Valido, u"CNPJ deve ter 14 dígitos. (Apenas números)",
                            u"CNPJ inválido."};
    // The length picks the rule: up to 11 characters is a CPF, anything longer a CNPJ. So 10
    // digits fail as a short CPF, and 12 or 13 fail as a short CNPJ.
    const Regra& regra = documento.size() <= Cpf.tamanho ? Cpf : Cnpj;
    if (documento.size() != regra.tamanho)
        throw EPixException(QString::fromUtf16(regra.tamanhoErrado));
    // Only reached with exactly 11 or 14 characters, so the check-digit routines never see any
    // other length.
    if (!regra.valido(documento))
        throw EPixException(QString::fromUtf16(regra.invalido));
}

// A named payer goes with its CPF (up to 11 digits) or CNPJ; an unnamed
// payer is left out.
void preencherDevedor(const TCobranca& cobranca, TPixDevedor& devedor)
{
    const QString nome = cobranca.CompradorNome.trimmed();
    // With no name, the document is not examined and devedor keeps what it already held.
    if (nome.isEmpty())
        return;
    // The name is cut to at most 200 characters.
    devedor.nome = nome.left(MaxNomeDevedor);
    const QString documento = documentoDoDevedor(cobranca.CompradorDocumento);
    if (documento.isEmpty())
        throw EPixException(
            QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    validarDocumento(documento);
    // After validarDocumento the length is exactly 11 or 14, so this split follows the rule that
    // was checked.
    if (documento.size() <= 11)
        devedor.cpf = documento;
    else
        devedor.cnpj = documento;
}

// A charge's QR: the PSP's copy-and-paste text, or the component's dynamic
// code of the charge's location when the PSP sent none.
template <class Gerada>
void copiarCobrancaGerada(const Gerada& gerada, const QString& txId, TPixCDLoc& pixCD,
                          TDadosQrCode& saida)
{
    saida.QrCode = gerada.pixCopiaECola.trimmed();
    // An empty copy-and-paste text falls back to a code built locally from the location.
    if (saida.QrCode.isEmpty())
        saida.QrCode = pixCD.GerarQRCodeDinamico(gerada.loc.location);
    saida.idLocation = QString::number(gerada.loc.id);
    saida.Location = gerada.loc.location;
    saida.IdTX = txId;
}

QDate dataDoVencimento(TDateTime vencimento)
{
    // A zero day count stands for no due date and becomes a null QDate.
    return vencimento == 0 ? QDate() : DayCount::toDate(vencimento);
}

} // namespace

QString TFQrCode::NovoTxId()
{
    const QUuid guid = QUuid::createUuid();
    if (guid.isNull())
        return {};
    // Id128 gives the 32 hex digits with no braces or hyphens, and upper-casing keeps the id in
    // one case. A null UUID gives an empty string.
    return guid.toString(QUuid::Id128).toUpper();
}

bool TFQrCode::ConfigurarPIXCD(const TConfiguracaoPix& AConfiguracao, TPixCDLoc& APixCD,
                               TPixCDPSPItau& APSP)
{
    // Receiver data is set whatever the bank code, and so are Ambiente and TimeOut below.
    TPixRecebedor& recebedor = APixCD.Recebedor();
    recebedor.SetNome(AConfiguracao.RecebedorNome);
    recebedor.SetCEP(AConfiguracao.RecebedorCEP);
    recebedor.SetCidade(AConfiguracao.RecebedorCidade);
    recebedor.SetUF(AConfiguracao.RecebedorUF);

    // Only the bank 341 is served; a code that merely rounds to it is not.
    const bool banco341 = AConfiguracao.CodigoBanco == CodigoBanco341;
    if (banco341) {
        // The PSP is attached and given its hosts, CA, TLS cache, key and client credentials only
        // for bank 341. Otherwise it stays unconfigured and the caller gets false.
        APixCD.SetPSP(&APSP);
        APSP.SetHosts(AConfiguracao.Hosts);
        APSP.SetArquivoCA(AConfiguracao.ArquivoCA);
        APSP.SetCacheTls(AConfiguracao.CacheTls);
        APSP.SetChavePIX(AConfiguracao.ChavePIX);
        APSP.SetClientID(AConfiguracao.ClientID.toUtf8());
        APSP.SetClientSecret(AConfiguracao.ClientSecret.toUtf8());
        APSP.SetArquivoChavePrivada(AConfiguracao.ArqChavePrivada.trimmed());
        const QString certificado = AConfiguracao.ArqCertificado.trimmed();
        // A .pfx or .p12 path goes to the PFX setter; any other path is treated as a certificate
        // file. The password is passed in both cases.
        if (ehArquivoPFX(certificado))
            APSP.SetArquivoPFX(certificado);
        else
            APSP.SetArquivoCertificado(certificado);
        APSP.SetSenhaPFX(AConfiguracao.SenhaCertificado.toUtf8());
    }
    // Can throw after the PSP has already been set up, when Ambiente lies outside 0 through
    // ambPreProducao.
    APixCD.Ambiente = enumeracao(AConfiguracao.Ambiente, ambPreProducao, u"Ambiente inválido: %1");
    APixCD.TimeOut = AConfiguracao.TimeOut;
    return banco341;
}

bool TFQrCode::ConfigurarPIXCDCobranca(const TConfiguracaoPix& AConfiguracao, TPixCD& APixCD,
                                       TPSPItau& APSP)
{
    // Runs the same configuration for the charge-side types; the result tells whether the PSP was
    // attached.
    return ConfigurarPIXCD(AConfiguracao, APixCD, APSP);
}

void TFQrCode::ConsultarLocation(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                 TDadosQrCode& AQrCode)
{
    TPixCDPSPItau psp;
    TPixCDLoc pixCD;
    if (!ConfigurarPIXCD(AConfiguracao, pixCD, psp)) {
        AQrCode = {};
        return;
    }
    TPixEndPointLoc& loc = psp.epLoc();
    // Clears any request left on the endpoint before the lookup.
    loc.LocSolicitada().Clear();
    if (!loc.ConsultarLocation(ACobranca.QR_IDLOCATION)) {
        AQrCode = {};
        return;
    }
    const TPixLocationCompleta& completa = loc.LocCompleta();
    // The QR is always built locally from the returned location; no copy-and-paste text is used on
    // this path.
    AQrCode.QrCode = pixCD.GerarQRCodeDinamico(completa.location);
    AQrCode.idLocation = QString::number(completa.id);
    AQrCode.Location = completa.location;
    AQrCode.IdTX = completa.txid;
}

void TFQrCode::CriarLocation(TConfiguracaoPix AConfiguracao, TCobranca, TDadosQrCode& AQrCode)
{
    TPixCDPSPItau psp;
    TPixCDLoc pixCD;
    if (!ConfigurarPIXCD(AConfiguracao, pixCD, psp)) {
        AQrCode = {};
        return;
    }
    TPixEndPointLoc& loc = psp.epLoc();
    loc.LocSolicitada().Clear();
    // Every call gets a fresh transaction id; the TCobranca argument is not read.
    if (!loc.CriarLocation(NovoTxId())) {
        AQrCode = {};
        return;
    }
    const TPixLocationCompleta& completa = loc.LocCompleta();
    // Prefers the PSP's copy-and-paste text and builds one from the location only when that text
    // is empty.
    AQrCode.QrCode = loc.CopiaECola().trimmed();
    if (AQrCode.QrCode.isEmpty())
        AQrCode.QrCode = pixCD.GerarQRCodeDinamico(completa.location);
    AQrCode.idLocation = QString::number(completa.id);
    AQrCode.Location = completa.location;
    AQrCode.IdTX = completa.txid;
}

bool TFQrCode::ConsultarCobrancaImediata(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                         TDadosPagamento& APagamento,
                                         TPixCobCompleta& ACobCompleta)
{
    // With no transaction id there is nothing to query: true is returned and both outputs are left
    // untouched.
    if (ACobranca.QR_TXID.isEmpty())
        return true;
    TPSPItau psp;
    TPixCD pixCD;
    bool resultado = false;
    if (ConfigurarPIXCDCobranca(AConfiguracao, pixCD, psp))
        resultado = psp.epCob().ConsultarCobrancaImediata(ACobranca.QR_TXID, 0);

    // Copied even when the configuration or the query failed, so in that case the outputs show
    // whatever the endpoint holds, next to a false result.
    ACobCompleta = psp.epCob().CobCompleta();
    // Value and end-to-end id are reset first and set only for a concluded charge with at least
    // one payment. DataHora is not reset, so otherwise it keeps its old value.
    APagamento.Valor = 0;
    APagamento.endToEndId.clear();
    APagamento.Status = ACobCompleta.status;
    APagamento.Retorno = ACobCompleta.AsJSONUtf8();
    if (ACobCompleta.status == stcCONCLUIDA && !ACobCompleta.pix.isEmpty()) {
        // Only the first payment is reported; any further ones remain in ACobCompleta.
        const TPix& primeiro = ACobCompleta.pix.first();
        APagamento.Valor = primeiro.valor.toDouble();
        APagamento.endToEndId = primeiro.endToEndId;
        APagamento.DataHora = primeiro.horario.AsDayCount();
    }
    return resultado;
}

void TFQrCode::CriarCobrancaImediata(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                     TDadosQrCode& AQrCode)
{
    TPSPItau psp;
    TPixCD pixCD;
    if (!ConfigurarPIXCDCobranca(AConfiguracao, pixCD, psp)) {
        AQrCode = {};
        return;
    }
    // Cleared so that a non-empty code after the check below means an existing charge was reused.
    AQrCode.QrCode.clear();

    TPixEndPointCob& cob = psp.epCob();
    TPixCobSolicitada& solicitada = cob.CobSolicitada();
    solicitada.Clear();
    solicitada.chave = psp.ChavePIX();
    solicitada.calendario.expiracao = ACobranca.TempoExpiracao;
    // preencherDevedor and valorFixo can throw here, before any charge is asked for.
    preencherDevedor(ACobranca, solicitada.devedor);
    solicitada.valor.original = valorFixo(ACobranca.ValorOriginal);
    // 1 lets the payer change the amount; 0 keeps it fixed.
    solicitada.valor.modalidadeAlteracao = ACobranca.AlterarValor ? 1 : 0;

    // An earlier charge that is still active is reused by rebuilding its code from the stored
    // location. A charge in any other status, a missing location or a failed build leaves the code
    // empty, and the call goes on to create a new charge.
    if (!ACobranca.QR_TXID.isEmpty() && cob.ConsultarCobrancaImediata(ACobranca.QR_TXID, 0)
        && cob.CobCompleta().status == stcATIVA)
        GerarQRCodeDinamico(AConfiguracao, ACobranca, pixCD, AQrCode);
    if (!AQrCode.QrCode.isEmpty())
        return;

    // The new charge gets a freshly made transaction id rather than the caller's QR_TXID.
    const QString txId = NovoTxId();
    if (cob.CriarCobrancaImediata(txId))
        copiarCobrancaGerada(cob.CobGerada(), txId, pixCD, AQrCode);
    else
        AQrCode = {};
}

void TFQrCode::CriarCobranca(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                             TDadosQrCode& AQrCode)
{
    TPSPItau psp;
    TPixCD pixCD;
    if (!ConfigurarPIXCDCobranca(AConfiguracao, pixCD, psp)) {
        AQrCode = {};
        return;
    }
    TPixEndPointCobV& cobV = psp.epCobV();
    TPixCobVSolicitada& solicitada = cobV.CobVSolicitada();
    solicitada.Clear();
    solicitada.chave = psp.ChavePIX();
    // A zero Vencimento sends no due date.
    solicitada.calendario.dataDeVencimento = dataDoVencimento(ACobranca.Vencimento);
    solicitada.calendario.validadeAposVencimento = ACobranca.DiasPagarAposVenc;
    preencherDevedor(ACobranca, solicitada.devedor);
    // Unlike an immediate charge, a charge with a due date cannot go without
    // its payer: the PSP would refuse it.
    if (solicitada.devedor.nome.isEmpty())
        throw EPixException(QStringLiteral(
            "Devedor não informado: a cobrança com vencimento exige o Nome e o CPF ou CNPJ do Devedor"));
    TPixCobVValor& valor = solicitada.valor;
    valor.original = valorFixo(ACobranca.ValorOriginal);
    // Each modality integer is bounded by the last member of its enumeration, and each amount goes
    // through valorFixo; either check can throw before the request is sent.
    valor.multa.modalidade =
        enumeracao(ACobranca.MultaModaliade, pvmPercentual, u"Modalidade de multa inválida: %1");
    valor.multa.valorPerc = valorFixo(ACobranca.MultaValorPerc);
    valor.juros.modalidade =
        enumeracao(ACobranca.JurosModaliade, pjmPercentualAnoDiasUteis, u"Modalidade de juros inválida: %1");
    valor.juros.valorPerc = valorFixo(ACobranca.JurosValorPerc);
    // Modalities up to pdmPercentualDiaUtil are accepted. Those other than fixed value and
    // percentage take the amount directly in valorPerc, with no date.
    valor.desconto.modalidade = enumeracao(ACobranca.DescontoModaliade, pdmPercentualDiaUtil,
                                           u"Modalidade de desconto inválida: %1");
    // Fixed-value and percentage discounts hold up to a date: the due date.
    if (valor.desconto.modalidade == pdmValorFixo || valor.desconto.modalidade == pdmPercentual)
        valor.desconto.AdicionarDescontoDataFixa(solicitada.calendario.dataDeVencimento,
                                                 valorFixo(ACobranca.DescontoValorPerc));
    else
        valor.desconto.valorPerc = valorFixo(ACobranca.DescontoValorPerc);

    const QString txId = NovoTxId();
    // On success the generated charge fills the output with this txid; on failure the output is
    // reset.
    if (cobV.CriarCobranca(txId))
        copiarCobrancaGerada(cobV.CobVGerada(), txId, pixCD, AQrCode);
    else
        AQrCode = {};
}

bool TFQrCode::CancelarCobranca(TConfiguracaoPix AConfiguracao, TCobranca ACobranca)
{
    // A charge that was never created has nothing to cancel, which counts as success.
    if (ACobranca.QR_TXID.isEmpty())
        return true;
    TPSPItau psp;
    TPixCD pixCD;
    if (!ConfigurarPIXCDCobranca(AConfiguracao, pixCD, psp))
        return false;
    TPixCobVRevisada& revisada = psp.epCobV().CobVRevisada();
    // The revision carries only the status, which marks the charge as removed by the receiving
    // user.
    revisada.Clear();
    revisada.status = stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    return psp.epCobV().RevisarCobranca(ACobranca.QR_TXID);
}

void TFQrCode::GerarQRCodeDinamico(TConfiguracaoPix, TCobranca ACobranca, TPixCD& APixCD,
                                   TDadosQrCode& AQrCode)
{
    // Both the transaction id and the location are needed; if either is missing, the whole output
    // is reset.
    if (ACobranca.QR_TXID.isEmpty() || ACobranca.QR_LOCATION.isEmpty()) {
        AQrCode = {};
        return;
    }
    // These are copied before the build, so after a caught Error the output keeps them with an
    // empty code.
    AQrCode.Location = ACobranca.QR_LOCATION;
    AQrCode.idLocation = ACobranca.QR_IDLOCATION;
    AQrCode.IdTX = ACobranca.QR_TXID;
    try {
        AQrCode.QrCode = APixCD.GerarQRCodeDinamico(ACobranca.QR_LOCATION, ACobranca.QR_TXID);
    } catch (const Error&) {
        // Without a code the caller creates a new charge instead.
        AQrCode.QrCode.clear();
    }
}

void TFQrCode::GerarQRCodeDinamicoLocIndependente(TConfiguracaoPix AConfiguracao,
                                                  TCobranca ACobranca, TDadosQrCode& AQrCode)
{
    // Built entirely locally, with no PSP and no exchange. The location id and the location are
    // required; the txid is optional.
    if (ACobranca.QR_IDLOCATION.isEmpty() || ACobranca.QR_LOCATION.isEmpty()) {
        AQrCode = {};
        return;
    }
    TPixBRCodeDinamico code;
    code.setMerchantName(AConfiguracao.RecebedorNome);
    code.setMerchantCity(AConfiguracao.RecebedorCidade);
    code.setPostalCode(AConfiguracao.RecebedorCEP);
    code.setURL(ACobranca.QR_LOCATION);
    // The transaction id is set on the code only when the charge has one.
    if (!ACobranca.QR_TXID.isEmpty())
        code.setTxId(ACobranca.QR_TXID);
    AQrCode.QrCode = code.AsString();
    AQrCode.Location = ACobranca.QR_LOCATION;
    AQrCode.idLocation = ACobranca.QR_IDLOCATION;
    AQrCode.IdTX = ACobranca.QR_TXID;
}
