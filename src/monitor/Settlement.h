#pragma once

#include <QString>

struct TConsultaImediata;
struct WorkerContext;

// The settlement of a title whose Pix charge is concluded: the open amount,
// a history row, and the ERP's settlement procedure when the payment and the
// open amount allow it. Each statement is committed on its own.
class Settlement {
public:
    static inline const QString SequenciaHistorico = QStringLiteral("TAVRO_FIN.SQ_TITULO_RECEBERHIST_BOLECODE");

    explicit Settlement(WorkerContext& context) : m_context(context) {}

    // Errors other than the settlement call's own reach the caller (the
    // cycle's error record).
    void updateDados(const QString& tipo_consulta, const TConsultaImediata& pConsultaImediata,
                     double pSequencialTitulo, double pid_instrucao, double pSequencialContaCorrente);

    // The next value of a sequence, as text; any failure becomes
    // "Erro ao criar a sequence: " + the reason.
    QString GetSequence(const QString& Sequence);

    const QString& vSequenceHistorico() const { return m_vSequenceHistorico; }

private:
    WorkerContext& m_context;
    QString m_vSequenceHistorico;
};
