#pragma once

// The charge side of the Pix client: the immediate-charge endpoint "/cob",
// the due-date charge endpoint "/cobv", the component that owns them through
// its PSP and the bank 341 client that serves them. They ride on the same
// PSP core as the location endpoint: token, headers, client certificate,
// time-out, redirects, unpacking and problem records are the core's.

#include "pix/PixCDLoc.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixSchemas.h"

// Immediate charges: query by txid and creation by PUT.
class TPixEndPointCob : public TPixEndPoint {
public:
    explicit TPixEndPointCob(TPixCDPSP* psp);

    TPixCobSolicitada& CobSolicitada() { return m_cobSolicitada; }
    TPixCobGerada& CobGerada() { return m_cobGerada; }
    TPixCobCompleta& CobCompleta() { return m_cobCompleta; }

    // GET "/cob/{txid}"; a revision other than 0 goes as "revisao".
    // True on 200, with the answer in CobCompleta.
    bool ConsultarCobrancaImediata(const QString& txId, int revisao = 0);
    // PUT "/cob/{txid}" with CobSolicitada, `calendario` always present. True
    // on 201, with the answer in CobGerada.
    bool CriarCobrancaImediata(const QString& txId);
    // Empties the problem and the two answer records; the request stays.
    void Clear() override;

private:
    TPixCobSolicitada m_cobSolicitada;
    TPixCobGerada m_cobGerada;
    TPixCobCompleta m_cobCompleta;
};

// Due-date charges: creation by PUT and revision by PATCH.
class TPixEndPointCobV : public TPixEndPoint {
public:
    explicit TPixEndPointCobV(TPixCDPSP* psp);

    TPixCobVSolicitada& CobVSolicitada() { return m_cobVSolicitada; }
    TPixCobVGerada& CobVGerada() { return m_cobVGerada; }
    TPixCobVRevisada& CobVRevisada() { return m_cobVRevisada; }

    // PUT "/cobv/{txid}" with CobVSolicitada. True on 201, answer in CobVGerada.
    bool CriarCobranca(const QString& txId);
    // PATCH "/cobv/{txid}" with CobVRevisada. True on 200; the answer is not read.
    bool RevisarCobranca(const QString& txId);
    // Empties the problem and the answer record; the requests stay.
    void Clear() override;

private:
    TPixCobVSolicitada m_cobVSolicitada;
    TPixCobVGerada m_cobVGerada;
    TPixCobVRevisada m_cobVRevisada;
};

// The Pix component of the charge operations: everything of the location
// component (receiver, environment, time-out, log, BR Codes).
class TPixCD : public TPixCDLoc {
public:
    using TPixCDLoc::TPixCDLoc;
};

// The bank 341 client with the charge endpoints.
class TPSPItau : public TPixCDPSPItau {
public:
    explicit TPSPItau(QString name = {});
    ~TPSPItau() override;

    QString ClassName() const override { return QStringLiteral("TPSPItau"); }

    TPixEndPointCob& epCob() { return *m_epCob; }
    TPixEndPointCobV& epCobV() { return *m_epCobV; }

    void Clear() override;

private:
    std::unique_ptr<TPixEndPointCob> m_epCob;
    std::unique_ptr<TPixEndPointCobV> m_epCobV;
};
