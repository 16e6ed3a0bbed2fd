#pragma once

#include "pix/PixCDPSP.h"
#include "pix/PixSchemas.h"

// The payload-location endpoint "/loc": creates a location and reads one
// back by its id.
class TPixEndPointLoc : public TPixEndPoint {
public:
    explicit TPixEndPointLoc(TPixCDPSP* psp);

    TPixLocationCompleta& LocCompleta() { return m_locCompleta; }
    TPixLocation& LocSolicitada() { return m_locSolicitada; }
    const QString& CopiaECola() const { return m_copiaECola; }

    bool CriarLocation(const QString& txId = {});
    bool ConsultarLocation(const QString& idLocation);
    void Clear() override;

private:
    TPixLocationCompleta m_locCompleta;
    TPixLocation m_locSolicitada;
    QString m_copiaECola;
};
