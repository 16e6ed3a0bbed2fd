/*
 * Calls the charge endpoints of a PSP client: /cob for immediate charges (query and create) and
 * /cobv (create and revise). Each operation logs its call at level 2 and then goes through chamar.
 * chamar prepares the request, appends the txid as a path parameter, attaches any JSON body,
 * clears the answer records and runs the exchange. On the expected status the caller parses the
 * answer into its matching record; otherwise the PSP fills the problem record. The client class
 * owns one endpoint of each kind and clears both after its own base.
 */
#include "pix/PixCD.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

void registrar(TPixCDPSP& psp, const QString& linha)
{
    // Logs only when there is a log owner whose level is at least 2.
    if (TPixCDLoc* pixCD = psp.PixCD(); pixCD && pixCD->NivelLog >= 2)
        pixCD->RegistrarLog(linha, 2);
}

// One call of a charge endpoint on "{endPoint}/{txid}": the request is
// prepared (authenticating when needed), the JSON body, when there is one,
// goes as "application/json", and `limpar` empties the answer records just
// before the exchange. Returns whether the expected status came; otherwise
// the problem record holds the PSP's error answer.
template <class Limpar>
bool chamar(TPixEndPoint& endPoint, const QString& method, const QString& txId,
            const QByteArray* json, int esperado, QByteArray& resposta, Limpar limpar)
{
    TPixCDPSP& psp = *endPoint.PSP();
    psp.PrepararHTTP();
    // The txid is appended after PrepararHTTP, as the last path parameter.
    psp.URLPathParams().append(txId);
    if (json) {
        QByteArray body = *json;
        // The body goes through ConfigurarBody by reference, with the method and the endpoint,
        // before it is set on the request.
        psp.ConfigurarBody(method, endPoint.EndPoint(), body);
        endPoint.HTTP().body = body;
        endPoint.HTTP().contentType = QStringLiteral("application/json");
    }
    // Runs after the request is set up and just before the exchange, so a failed call leaves none
    // of the previous answers behind.
    limpar();
    int resultCode = 0;
    psp.AcessarEndPoint(method, endPoint.EndPoint(), resultCode, resposta);
    // Only the exact status counts: a PUT that expects 201 and gets 200 goes to the error
    // handling.
    if (resultCode == esperado)
        return true;
    psp.TratarRetornoComErro(resultCode, resposta, endPoint.Problema());
    return false;
}

// The body of PUT "/cob/{txid}". The PSP requires `calendario` even when it
// carries nothing: without an expiry it applies its default lifetime.
QByteArray corpoCobrancaImediata(const TPixCobSolicitada& cob)
{
    QJsonObject corpo = cob.toJsonObject();
    // An empty calendario object is added only when the charge has none.
    if (!corpo.contains(QLatin1StringView("calendario")))
        corpo.insert(QLatin1StringView("calendario"), QJsonObject());
    return QJsonDocument(corpo).toJson(QJsonDocument::Compact);
}

} // namespace

// ---------------------------------------------------------------- /cob

TPixEndPointCob::TPixEndPointCob(TPixCDPSP* psp) : TPixEndPoint(psp, QStringLiteral("/cob")) {}

void TPixEndPointCob::Clear()
{
    TPixEndPoint::Clear();
    m_cobGerada.Clear();
    m_cobCompleta.Clear();
}

bool TPixEndPointCob::ConsultarCobrancaImediata(const QString& txId, int revisao)
{
    registrar(*PSP(), QStringLiteral("ConsultarCobrancaImediata( ") + txId + QStringLiteral(", ")
                          + QString::number(revisao) + QStringLiteral(" )"));
    QByteArray resposta;
    const bool ok = chamar(*this, QStringLiteral("GET"), txId, nullptr, 200, resposta, [&] {
        // A revision of 0 adds no "revisao" query parameter. The parameter is set before the
        // records are cleared.
        if (revisao != 0)
            PSP()->URLQueryParams().SetValue(QStringLiteral("revisao"), QString::number(revisao));
        Clear();
    });
    if (ok)
        m_cobCompleta.setAsJSONUtf8(resposta);
    return ok;
}

bool TPixEndPointCob::CriarCobrancaImediata(const QString& txId)
{
    registrar(*PSP(), QStringLiteral("CriarCobrancaImediata( ") + txId + QStringLiteral(" )"));
    const QByteArray json = corpoCobrancaImediata(m_cobSolicitada);
    QByteArray resposta;
    const bool ok = chamar(*this, QStringLiteral("PUT"), txId, &json, 201, resposta, [&] { Clear(); });
    if (ok)
        m_cobGerada.setAsJSONUtf8(resposta);
    return ok;
}

// ---------------------------------------------------------------- /cobv

TPixEndPointCobV::TPixEndPointCobV(TPixCDPSP* psp) : TPixEndPoint(psp, QStringLiteral("/cobv")) {}

void TPixEndPointCobV::Clear()
{
    TPixEndPoint::Clear();
    m_cobVGerada.Clear();
}

bool TPixEndPointCobV::CriarCobranca(const QString& txId)
{
    registrar(*PSP(), QStringLiteral("CriarCobranca( ") + txId + QStringLiteral(" )"));
    const QByteArray json = m_cobVSolicitada.AsJSONUtf8();
    QByteArray resposta;
    const bool ok = chamar(*this, QStringLiteral("PUT"), txId, &json, 201, resposta, [&] { Clear(); });
    if (ok)
        m_cobVGerada.setAsJSONUtf8(resposta);
    return ok;
}

bool TPixEndPointCobV::RevisarCobranca(const QString& txId)
{
    registrar(*PSP(), QStringLiteral("RevisarCobranca( ") + txId + QStringLiteral(" )"));
    const QByteArray json = m_cobVRevisada.AsJSONUtf8();
    QByteArray resposta;
    // The answer of a revision is not parsed into any record; only the status decides the result.
    return chamar(*this, QStringLiteral("PATCH"), txId, &json, 200, resposta, [&] { Clear(); });
}

// ---------------------------------------------------------------- client

TPSPItau::TPSPItau(QString name)
    : TPixCDPSPItau(std::move(name)),
      m_epCob(std::make_unique<TPixEndPointCob>(this)),
      m_epCobV(std::make_unique<TPixEndPointCobV>(this))
{
}

TPSPItau::~TPSPItau() = default;

void TPSPItau::Clear()
{
    // The client's own state is cleared first, then both endpoints.
    TPixCDPSPItau::Clear();
    m_epCob->Clear();
    m_epCobV->Clear();
}
