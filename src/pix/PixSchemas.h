#pragma once

// Records of the messages exchanged with the PSP's Pix API. Members carry the
// JSON field names. Every record has Clear, IsEmpty and a JSON text form
// (AsJSON / setAsJSON). Writing leaves out what is not set (empty text, 0,
// an empty group), so a cleared record is "{}". Amounts are Money, written as
// "10.50" whatever the locale; location ids are read as exact 64-bit integers.

#include "common/Money.h"

#include <QDate>
#include <QTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Charge status; ordinal 2 means paid.
enum TPixStatusCobranca {
    stcNENHUM = 0, // absent or not recognised
    stcATIVA = 1,
    stcCONCLUIDA = 2,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR = 3,
    stcREMOVIDA_PELO_PSP = 4,
};

// "ATIVA", "CONCLUIDA", ...; empty for stcNENHUM.
QString PixStatusCobrancaToString(TPixStatusCobranca status);
// Trimmed and compared ignoring letter case; anything else is stcNENHUM.
TPixStatusCobranca StringToPixStatusCobranca(QStringView text);

// Kind of charge a location serves.
enum TPixTipoCobranca {
    tcoNenhuma = 0,
    tcoCob = 1,  // "cob"
    tcoCobV = 2, // "cobv"
};

QString PixTipoCobrancaToString(TPixTipoCobranca tipo);
TPixTipoCobranca StringToPixTipoCobranca(QStringView text);

// Fine (and rebate) modality: sent as its integer.
enum TPixValoresModalidade {
    pvmNenhum = 0,
    pvmValorFixo = 1,
    pvmPercentual = 2,
};

// Interest modality: sent as its integer.
enum TPixJurosModalidade {
    pjmNenhum = 0,
    pjmValorDiasCorridos = 1,
    pjmPercentualDiaDiasCorridos = 2,
    pjmPercentualMesDiasCorridos = 3,
    pjmPercentualAnoDiasCorridos = 4,
    pjmValorDiasUteis = 5,
    pjmPercentualDiaDiasUteis = 6,
    pjmPercentualMesDiasUteis = 7,
    pjmPercentualAnoDiasUteis = 8,
};

// Discount modality: 1 and 2 go with fixed dates, 3 to 6 with a value per day.
enum TPixDescontoModalidade {
    pdmNenhum = 0,
    pdmValorFixo = 1,
    pdmPercentual = 2,
    pdmValorDiaCorrido = 3,
    pdmValorDiaUtil = 4,
    pdmPercentualDiaCorrido = 5,
    pdmPercentualDiaUtil = 6,
};

// An ISO 8601 date-time as the PSP wrote it: the wall clock exactly as
// written and its offset kept apart, so nothing is shifted into another zone.
struct TPixDataHora {
    QDate data;              // invalid: no date-time
    QTime hora;              // wall clock, to the millisecond
    int offsetMinutos = 0;   // east of UTC
    bool temOffset = false;  // false when the text carried no offset

    bool IsEmpty() const { return !data.isValid(); }
    // The wall clock as a day count (TDateTime), the offset ignored; 0 when empty.
    double AsDayCount() const;
    // "yyyy-MM-ddTHH:mm:ss[.zzz][Z|±HH:MM]"; empty text when empty.
    QString AsISO() const;
    // Strict reader of "yyyy-MM-ddTHH:mm:ss[.fraction][Z|±HH|±HHMM|±HH:MM]";
    // nullopt when the text is not such a date-time.
    static std::optional<TPixDataHora> fromISO(QStringView text);

    bool operator==(const TPixDataHora&) const = default;
};

// Base of every message record.
class TPixSchema {
public:
    virtual ~TPixSchema() = default;

    virtual void Clear() = 0;
    // True when nothing would be written.
    bool IsEmpty() const { return toJsonObject().isEmpty(); }

    QString AsJSON() const;
    QByteArray AsJSONUtf8() const;
    // Clear, then read the fields present. Text that is no JSON object, or a
    // field whose value has the wrong form, raises EPixException.
    void setAsJSON(const QString& json);
    void setAsJSONUtf8(const QByteArray& json);

    virtual QJsonObject toJsonObject() const = 0;
    void fromJsonObject(const QJsonObject& json);

protected:
    TPixSchema() = default;
    TPixSchema(const TPixSchema&) = default;
    TPixSchema& operator=(const TPixSchema&) = default;
    TPixSchema(TPixSchema&&) = default;
    TPixSchema& operator=(TPixSchema&&) = default;

    // Reads the fields present into a cleared record.
    virtual void readFields(const QJsonObject& json) = 0;
};

// One entry of `violacoes` in a problem answer.
class TPixViolacao : public TPixSchema {
public:
    QString razao;
    QString propriedade;
    QString valor;

    void Clear() override { *this = TPixViolacao(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Error answer of the PSP (problem details).
class TPixProblema : public TPixSchema {
public:
    QString type;
    QString title;
    int status = 0;
    QString detail;
    QString correlationId;
    QList<TPixViolacao> violacoes;

    void Clear() override { *this = TPixProblema(); }
    QJsonObject toJsonObject() const override;

    // Fills only the empty fields: status from the HTTP status, title from
    // the reason phrase, detail from the body as received.
    void AtribuirErroHTTP(int statusHttp, const QString& motivo, const QByteArray& corpo);
    // The whole reading of an error answer: Clear; an empty body takes the
    // HTTP fields; otherwise the body is read as a problem (a body that is no
    // problem JSON is no error here) and, when it brought no detail, the HTTP
    // fields fill what is still empty.
    void LerRespostaDeErro(int statusHttp, const QString& motivo, const QByteArray& corpo);

protected:
    void readFields(const QJsonObject& json) override;
};

// Answer of the OAuth client-credentials token request.
class TPixTokenResposta : public TPixSchema {
public:
    QString access_token;
    qint64 expires_in = 0; // seconds
    QString refresh_token;

    void Clear() override { *this = TPixTokenResposta(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Location request ("/loc", POST): a request carries only what is set.
class TPixLocation : public TPixSchema {
public:
    qint64 id = 0;
    TPixTipoCobranca tipoCob = tcoNenhuma;
    TPixDataHora criacao;
    QString txid;
    QString location; // URL of the payload

    void Clear() override { *this = TPixLocation(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Location as the PSP answers it (also the `loc` of a generated charge);
// `txid` is present once a charge is bound to it.
class TPixLocationCompleta : public TPixLocation {
public:
    void Clear() override { *this = TPixLocationCompleta(); }
};

// `calendario` of an immediate charge.
class TPixCalendario : public TPixSchema {
public:
    TPixDataHora criacao;
    int expiracao = 0; // seconds; 0 leaves the PSP's default lifetime

    void Clear() override { *this = TPixCalendario(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `calendario` of a due-date charge.
class TPixCalendarioCobV : public TPixSchema {
public:
    TPixDataHora criacao;
    QDate dataDeVencimento;
    // Days the charge can still be paid after the due date; written with the
    // due date even when 0, since leaving it out would mean the PSP's default.
    int validadeAposVencimento = 0;

    void Clear() override { *this = TPixCalendarioCobV(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `devedor`: the payer, by CPF or CNPJ and name.
class TPixDevedor : public TPixSchema {
public:
    QString cpf;
    QString cnpj;
    QString nome;

    void Clear() override { *this = TPixDevedor(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `valor` of an immediate charge.
class TPixValor : public TPixSchema {
public:
    Money original;
    int modalidadeAlteracao = 0; // 1: the payer may change the amount

    void Clear() override { *this = TPixValor(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `multa` of a due-date charge; written only with a modality and a value
// above 0 (either missing means no fine).
class TPixMulta : public TPixSchema {
public:
    TPixValoresModalidade modalidade = pvmNenhum;
    Money valorPerc; // value or percentage

    void Clear() override { *this = TPixMulta(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `juros` of a due-date charge; written only with a modality and a value
// above 0.
class TPixJuros : public TPixSchema {
public:
    TPixJurosModalidade modalidade = pjmNenhum;
    Money valorPerc;

    void Clear() override { *this = TPixJuros(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// One entry of `descontoDataFixa`: a discount valid up to its date.
class TPixDescontoDataFixa : public TPixSchema {
public:
    QDate data;
    Money valorPerc;

    void Clear() override { *this = TPixDescontoDataFixa(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// `desconto` of a due-date charge. Modalities 1 and 2 are written with the
// fixed-date entries whose value is above 0, 3 to 6 with a `valorPerc` above
// 0; without them (or with modality 0) nothing is written.
class TPixDesconto : public TPixSchema {
public:
    static constexpr int MaxDescontosDataFixa = 3;

    TPixDescontoModalidade modalidade = pdmNenhum;
    Money valorPerc;

    const QList<TPixDescontoDataFixa>& descontoDataFixa() const { return m_descontoDataFixa; }
    // Raises "Limite de descontoDataFixa atingido (3)" beyond three entries.
    void AdicionarDescontoDataFixa(QDate data, Money valorPerc);

    void Clear() override { *this = TPixDesconto(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;

private:
    QList<TPixDescontoDataFixa> m_descontoDataFixa;
};

// `valor` of a due-date charge.
class TPixCobVValor : public TPixSchema {
public:
    Money original;
    TPixMulta multa;
    TPixJuros juros;
    TPixDesconto desconto;

    void Clear() override { *this = TPixCobVValor(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Requested immediate charge (PUT "/cob/{txid}").
class TPixCobSolicitada : public TPixSchema {
public:
    TPixCalendario calendario;
    TPixDevedor devedor;
    TPixValor valor;
    QString chave;
    QString solicitacaoPagador;

    void Clear() override { *this = TPixCobSolicitada(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Generated immediate charge (answer 201 to the PUT).
class TPixCobGerada : public TPixCobSolicitada {
public:
    QString txid;
    int revisao = 0;
    TPixLocationCompleta loc;
    QString location;
    TPixStatusCobranca status = stcNENHUM;
    QString pixCopiaECola;

    void Clear() override { *this = TPixCobGerada(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// One Pix payment received for a charge. The value components and refunds
// are kept as the PSP sent them.
class TPix : public TPixSchema {
public:
    QString endToEndId;
    QString txid;
    Money valor;
    QString chave;
    TPixDataHora horario;
    QString infoPagador;
    QJsonObject componentesValor;
    QJsonArray devolucoes;

    void Clear() override { *this = TPix(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Complete immediate charge (answer 200 to GET "/cob/{txid}").
class TPixCobCompleta : public TPixCobGerada {
public:
    QList<TPix> pix;

    void Clear() override { *this = TPixCobCompleta(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Requested due-date charge (PUT "/cobv/{txid}").
class TPixCobVSolicitada : public TPixSchema {
public:
    TPixCalendarioCobV calendario;
    TPixDevedor devedor;
    TPixCobVValor valor;
    QString chave;
    QString solicitacaoPagador;

    void Clear() override { *this = TPixCobVSolicitada(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Generated due-date charge (answer 201 to the PUT).
class TPixCobVGerada : public TPixCobVSolicitada {
public:
    QString txid;
    int revisao = 0;
    TPixLocationCompleta loc;
    QString location;
    TPixStatusCobranca status = stcNENHUM;
    QString pixCopiaECola;

    void Clear() override { *this = TPixCobVGerada(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};

// Revision of a due-date charge (PATCH "/cobv/{txid}"): only what is set.
class TPixCobVRevisada : public TPixCobVSolicitada {
public:
    TPixStatusCobranca status = stcNENHUM;

    void Clear() override { *this = TPixCobVRevisada(); }
    QJsonObject toJsonObject() const override;

protected:
    void readFields(const QJsonObject& json) override;
};
