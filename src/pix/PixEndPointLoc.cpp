/*
 * Drives the "/loc" payload-location endpoint through the PSP object. ConsultarLocation GETs
 * "/loc/{id}" and CriarLocation POSTs the requested location. Each call prepares the PSP's HTTP
 * state before adding path parameters or a body, then clears this endpoint's results before the
 * exchange. A success status fills LocCompleta. Any other status goes to the PSP's error handling
 * with Problema(), and the call returns false.
 */
#include "pix/PixEndPointLoc.h"

#include "pix/PixCDLoc.h"

TPixEndPointLoc::TPixEndPointLoc(TPixCDPSP* psp) : TPixEndPoint(psp, QStringLiteral("/loc")) {}

void TPixEndPointLoc::Clear()
{
    TPixEndPoint::Clear();
    m_locCompleta.Clear();
    m_locSolicitada.Clear();
    m_copiaECola.clear();
}

bool TPixEndPointLoc::ConsultarLocation(const QString& idLocation)
{
    // An empty id returns false without any request and leaves earlier results in place.
    if (idLocation.isEmpty())
        return false;
    TPixCDPSP& psp = *PSP();
    if (TPixCDLoc* pixCD = psp.PixCD(); pixCD && pixCD->NivelLog >= 2)
        pixCD->RegistrarLog(QStringLiteral("ConsultarLocation( ") + idLocation + QStringLiteral(" )"), 2);
    // Clearing before the request means a failed lookup leaves no location from an earlier call.
    Clear();
    psp.PrepararHTTP();
    psp.URLPathParams().append(idLocation);
    int resultCode = 0;
    QByteArray resposta;
    psp.AcessarEndPoint(QStringLiteral("GET"), EndPoint(), resultCode, resposta);
    if (resultCode == 200) {
        m_locCompleta.setAsJSONUtf8(resposta);
        return true;
    }
    psp.TratarRetornoComErro(resultCode, resposta, Problema());
    return false;
}

bool TPixEndPointLoc::CriarLocation(const QString& txId)
{
    TPixCDPSP& psp = *PSP();
    if (TPixCDLoc* pixCD = psp.PixCD(); pixCD && pixCD->NivelLog >= 2)
        pixCD->RegistrarLog(QStringLiteral("CriarLocation( ") + txId + QStringLiteral(" )"), 2);
    // The requested location is serialised before Clear(), which also empties m_locSolicitada.
    QString json = m_locSolicitada.AsJSON().trimmed();
    // A request with no fields serialises as "{}". Stripped of its braces it is empty, so the body
    // falls back to an immediate-charge location.
    if (QString(json).remove(QLatin1Char('{')).remove(QLatin1Char('}')).trimmed().isEmpty())
        json = QStringLiteral("{\"tipoCob\" : \"cob\"}");
    QByteArray body = json.toUtf8();
    psp.PrepararHTTP();
    psp.ConfigurarBody(QStringLiteral("POST"), EndPoint(), body);
    HTTP().body = body;
    HTTP().contentType = QStringLiteral("application/json");
    Clear();
    int resultCode = 0;
    QByteArray resposta;
    psp.AcessarEndPoint(QStringLiteral("POST"), EndPoint(), resultCode, resposta);
    // Only 201 Created counts as success; any 200 or other code goes through the error path.
    if (resultCode != 201) {
        psp.TratarRetornoComErro(resultCode, resposta, Problema());
        return false;
    }
    m_locCompleta.setAsJSONUtf8(resposta);
    TPixCDLoc* pixCD = psp.PixCD();
    // The copy-and-paste text is generated only when the answer carries a location URL and the
    // receiver has both a name and a city. If generation throws, the call still returns true.
    if (m_copiaECola.trimmed().isEmpty() && pixCD && !m_locCompleta.location.isEmpty()
        && !pixCD->Recebedor().Nome().isEmpty() && !pixCD->Recebedor().Cidade().isEmpty()) {
        try {
            m_copiaECola = pixCD->GerarQRCodeDinamico(m_locCompleta.location);
        } catch (const Error&) {
            // The location exists; only its copy-and-paste text is missing.
        }
    }
    return true;
}
