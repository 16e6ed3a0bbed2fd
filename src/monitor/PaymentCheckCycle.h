#pragma once

#include "pix/QrCode.h"

#include <QString>

#include <functional>
#include <memory>

class ErpRow;
class Settlement;
struct TConsultaImediata;
struct WorkerContext;

// How the worker reaches the PSP: hosts, CA, time-out per request, and the
// TLS sessions its operations may resume.
struct PixAccess {
    TItauHosts hosts;
    QString caBundle;
    int timeoutMs = 90000;
    std::shared_ptr<TPixCacheTls> cacheTls;
};

// One payment check cycle of a worker: every open title of the company that
// carries a Pix location is looked up at the PSP; the charge's txid is
// stored on the title and a concluded charge goes to the settlement.
class PaymentCheckCycle {
public:
    PaymentCheckCycle(WorkerContext& context, Settlement& settlement, PixAccess pix)
        : m_context(context), m_settlement(settlement), m_pix(std::move(pix))
    {
    }

    // Runs the cycle; reopenResource re-reads the resource row at its end.
    // False when a step failed: the failure was written to the resource's
    // row (its pointer one hour ahead) and logged, and the worker must end.
    // An error while writing that record reaches the caller.
    bool ConsultarRetornoCobranca(const std::function<void()>& reopenResource);

    // Asks the title object for the charge behind the holder's location.
    // True when a txid came back; the holder is then replaced by the result.
    // An error leaves the holder in place and answers false.
    bool ConsultarRecebimento(const TConfiguracaoPix& vConfiguracaoPix,
                              std::unique_ptr<TConsultaImediata>& vConsultaImediata);

    // Stores the charge's txid on the title when it differs; any error is
    // swallowed.
    void updateTXID(const QString& pIdLocation, const QString& pTXID, double pSequencialTitulo);

    // The message of the last failure.
    const QString& xMotivo() const { return m_xMotivo; }

private:
    void consultarTitulo(const ErpRow& row);
    TConfiguracaoPix configuracaoPix(const ErpRow& row) const;
    void registrarErro();

    WorkerContext& m_context;
    Settlement& m_settlement;
    PixAccess m_pix;
    QString m_xMotivo;
};
