/*
 * Converts the Pix API records (problem, token, location, charge parts, immediate and due-date
 * charges, payments) to and from JSON objects. Every record writes through toJsonObject with put
 * helpers that leave out empty or zero values. Every record reads through fromJsonObject, which
 * clears it and then calls readFields. Reading treats a missing key and JSON null as absent,
 * giving the default value. A present value of the wrong form throws EPixException naming the
 * field. The tolerated wrappers turn that throw back into a default for fields nothing relies on.
 * Date-times are parsed by hand from ISO 8601 text.
 */
#include "pix/PixSchemas.h"

#include "common/DayCount.h"
#include "common/Errors.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

namespace {

struct StatusName {
    TPixStatusCobranca status;
    QLatin1StringView text;
};

// Lookups run linearly in both directions, so the order of entries does not matter.
constexpr StatusName kStatusNames[] = {
    {stcATIVA, QLatin1StringView("ATIVA")},
    {stcCONCLUIDA, QLatin1StringView("CONCLUIDA")},
    {stcREMOVIDA_PELO_USUARIO_RECEBEDOR, QLatin1StringView("REMOVIDA_PELO_USUARIO_RECEBEDOR")},
    {stcREMOVIDA_PELO_PSP, QLatin1StringView("REMOVIDA_PELO_PSP")},
};

struct TipoName {
    TPixTipoCobranca tipo;
    QLatin1StringView text;
};

constexpr TipoName kTipoNames[] = {
    {tcoCob, QLatin1StringView("cob")},
    {tcoCobV, QLatin1StringView("cobv")},
};

// ---- reading -------------------------------------------------------------

QString shownValue(const QJsonValue& value)
{
    // Renders the offending value for an error message. Strings are shown without quotes; objects
    // and arrays are shown as compact JSON.
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // Numbers and booleans: wrap in an array to reuse the exact JSON writer.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The array writer gives, for example, "[12.5]". Dropping the first and last characters leaves
    // "12.5".
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

[[noreturn]] void invalidField(QLatin1StringView key, const QJsonValue& value)
{
    throw EPixException(QStringLiteral("Campo \"%1\" com valor inválido: %2")
                            .arg(key, shownValue(value)));
}

bool absent(const QJsonValue& value)
{
    // A missing key and an explicit null are both read as absent.
    return value.isUndefined() || value.isNull();
}

QString readString(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    // A number or boolean where text is expected is an error; it is not converted.
    if (!value.isString())
        invalidField(key, value);
    return value.toString();
}

// Integers are read exactly: never through a double.
qint64 readInt64(const QJsonValue& value, QLatin1StringView key)
{
    // A string such as " 42 " reads as 42. A string like "4.2" fails, because toLongLong accepts
    // no fraction.
    if (absent(value))
        return 0;
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            invalidField(key, value);
        return parsed;
    }
    if (!value.isDouble())
        invalidField(key, value);
    // toInteger yields 0 for a double that is not a whole number or falls outside qint64. A zero
    // result from a non-zero double therefore means the value was rejected; for example, 2.5 fails
    // while 0 reads as 0.
    const qint64 parsed = value.toInteger();
    if (parsed == 0 && value.toDouble() != 0.0)
        invalidField(key, value); // a fraction, or out of range
    return parsed;
}

qint64 readInt64(const QJsonObject& json, QLatin1StringView key)
{
    return readInt64(json.value(key), key);
}

int readInt(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    const qint64 parsed = readInt64(value, key);
    // For example, 3000000000 fits qint64 but not int, so it is rejected rather than truncated.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        invalidField(key, value);
    return static_cast<int>(parsed);
}

template <typename Enum>
Enum readEnum(const QJsonObject& json, QLatin1StringView key, int last)
{
    // The codes 0 to last map directly onto the enum values. A negative code or one past last is
    // an invalid field.
    const int code = readInt(json, key);
    if (code < 0 || code > last)
        invalidField(key, json.value(key));
    return static_cast<Enum>(code);
}

// A string goes through Money::parse and a number through Money::fromDouble. Either failing, or a
// boolean, object or array, raises the field error.
Money readMoney(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    if (value.isString()) {
        const std::optional<Money> parsed = Money::parse(value.toString());
        if (!parsed)
            invalidField(key, value);
        return *parsed;
    }
    if (value.isDouble()) {
        if (const std::optional<Money> converted = Money::fromDouble(value.toDouble()))
            return *converted;
    }
    invalidField(key, value);
}

QDate readDate(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    const QString text = value.toString();
    // Only the exact 10-character "yyyy-MM-dd" form is accepted. A non-string value gives empty
    // text and fails the validity test too.
    const QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (!value.isString() || !date.isValid())
        invalidField(key, value);
    return date;
}

TPixDataHora readDataHora(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    const std::optional<TPixDataHora> parsed =
        value.isString() ? TPixDataHora::fromISO(value.toString()) : std::nullopt;
    if (!parsed)
        invalidField(key, value);
    return *parsed;
}

void readObject(const QJsonObject& json, QLatin1StringView key, TPixSchema& target)
{
    // When absent, the target is left untouched. Otherwise fromJsonObject clears it before
    // reading.
    const QJsonValue value = json.value(key);
    if (absent(value))
        return;
    if (!value.isObject())
        invalidField(key, value);
    target.fromJsonObject(value.toObject());
}

// One element that is not an object, or fails to read, fails the whole list.
template <typename Record>
QList<Record> readList(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (absent(value))
        return {};
    if (!value.isArray())
        invalidField(key, value);
    QList<Record> list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            invalidField(key, item);
        Record record;
        record.fromJsonObject(item.toObject());
        list.append(record);
    }
    return list;
}

// Parts of an answer that nothing in the system relies on: a value of an
// unexpected form reads as absent instead of failing the whole answer (a
// paid charge must not look unpaid because of, say, its creation time).
template <typename Read>
auto tolerated(Read read) -> decltype(read())
{
    // Only EPixException is caught; any other exception still propagates.
    try {
        return read();
    } catch (const EPixException&) {
        return decltype(read()){};
    }
}

void readObjectTolerated(const QJsonObject& json, QLatin1StringView key, TPixSchema& target)
{
    try {
        readObject(json, key, target);
    } catch (const EPixException&) {
        // A partly read object is discarded rather than kept half filled.
        target.Clear();
    }
}

// ---- writing -------------------------------------------------------------

void putString(QJsonObject& json, QLatin1StringView key, const QString& value)
{
    // An empty string is omitted, so absent and empty text look the same on the wire.
    if (!value.isEmpty())
        json.insert(key, value);
}

void putInt(QJsonObject& json, QLatin1StringView key, qint64 value)
{
    // Zero is omitted, so a field whose real value is 0 is never written.
    if (value != 0)
        json.insert(key, value);
}

void putMoney(QJsonObject& json, QLatin1StringView key, Money value)
{
    // Always written, even when zero, as text with two decimals.
    json.insert(key, value.toString(2));
}

void putDate(QJsonObject& json, QLatin1StringView key, QDate value)
{
    if (value.isValid())
        json.insert(key, value.toString(Qt::ISODate));
}

void putDataHora(QJsonObject& json, QLatin1StringView key, const TPixDataHora& value)
{
    if (!value.IsEmpty())
        json.insert(key, value.AsISO());
}

void putObject(QJsonObject& json, QLatin1StringView key, const TPixSchema& value)
{
    // An object with no fields is left out, together with its key.
    QJsonObject object = value.toJsonObject();
    if (!object.isEmpty())
        json.insert(key, object);
}

template <typename Record>
void putList(QJsonObject& json, QLatin1StringView key, const QList<Record>& list)
{
    if (list.isEmpty())
        return;
    QJsonArray array;
    for (const Record& record : list)
        array.append(record.toJsonObject());
    json.insert(key, array);
}

// A fine, interest or discount is a modality with its value, both required
// by the PSP: modality 0 or a value of 0 means there is none, and nothing is
// written.
QJsonObject modalidadeComValor(int modalidade, Money valorPerc)
{
    QJsonObject json;
    // A negative value is treated like zero, so nothing is written for it either.
    if (modalidade == 0 || valorPerc <= Money())
        return json;
    putInt(json, QLatin1StringView("modalidade"), modalidade);
    putMoney(json, QLatin1StringView("valorPerc"), valorPerc);
    return json;
}

// ---- date-time text ------------------------------------------------------

// Reads `count` decimal digits at `pos`; -1 when they are not all digits.
int digitsAt(QStringView text, qsizetype pos, int count)
{
    // The range is checked first, so text shorter than pos + count gives -1 rather than an
    // out-of-bounds read. For example, digitsAt("12:30", 3, 2) is 30.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Immediate and due-date charges share their request and generated fields;
// only the calendar and value records differ.
template <typename Cobranca>
void putCobSolicitada(QJsonObject& json, const Cobranca& cob)
{
    putObject(json, QLatin1StringView("calendario"), cob.calendario);
    putObject(json, QLatin1StringView("devedor"), cob.devedor);
    putObject(json, QLatin1StringView("valor"), cob.valor);
    putString(json, QLatin1StringView("chave"), cob.chave);
    putString(json, QLatin1StringView("solicitacaoPagador"), cob.solicitacaoPagador);
}

// What was asked for comes back in every charge answer; nothing reads it.
template <typename Cobranca>
void readCobSolicitada(const QJsonObject& json, Cobranca& cob)
{
    // Every requested field is read tolerantly, so a malformed one never fails a charge answer.
    readObjectTolerated(json, QLatin1StringView("calendario"), cob.calendario);
    readObjectTolerated(json, QLatin1StringView("devedor"), cob.devedor);
    readObjectTolerated(json, QLatin1StringView("valor"), cob.valor);
    cob.chave = tolerated([&] { return readString(json, QLatin1StringView("chave")); });
    cob.solicitacaoPagador = tolerated([&] { return readString(json, QLatin1StringView("solicitacaoPagador")); });
}

template <typename Cobranca>
void putCobGerada(QJsonObject& json, const Cobranca& cob)
{
    putString(json, QLatin1StringView("txid"), cob.txid);
    putInt(json, QLatin1StringView("revisao"), cob.revisao);
    putObject(json, QLatin1StringView("loc"), cob.loc);
    putString(json, QLatin1StringView("location"), cob.location);
    putString(json, QLatin1StringView("status"), PixStatusCobrancaToString(cob.status));
    putString(json, QLatin1StringView("pixCopiaECola"), cob.pixCopiaECola);
}

template <typename Cobranca>
void readCobGerada(const QJsonObject& json, Cobranca& cob)
{
    // txid, loc, status and pixCopiaECola are strict: a wrong form fails the answer. revisao and
    // location fall back to defaults instead. An unknown status text is not an error: it reads as
    // stcNENHUM.
    cob.txid = readString(json, QLatin1StringView("txid"));
    cob.revisao = tolerated([&] { return readInt(json, QLatin1StringView("revisao")); });
    readObject(json, QLatin1StringView("loc"), cob.loc);
    cob.location = tolerated([&] { return readString(json, QLatin1StringView("location")); });
    cob.status = StringToPixStatusCobranca(readString(json, QLatin1StringView("status")));
    cob.pixCopiaECola = readString(json, QLatin1StringView("pixCopiaECola"));
}

} // namespace

// ---- enumerations ----------------------------------------------------------

QString PixStatusCobrancaToString(TPixStatusCobranca status)
{
    // A value with no entry yields an empty string, which putString then omits.
    for (const auto& entry : kStatusNames) {
        if (entry.status == status)
            return entry.text;
    }
    return {};
}

TPixStatusCobranca StringToPixStatusCobranca(QStringView text)
{
    // Matching ignores case and surrounding spaces, so " ativa " reads as stcATIVA. Unknown text
    // gives stcNENHUM.
    text = text.trimmed();
    for (const auto& entry : kStatusNames) {
        if (text.compare(entry.text, Qt::CaseInsensitive) == 0)
            return entry.status;
    }
    return stcNENHUM;
}

QString PixTipoCobrancaToString(TPixTipoCobranca tipo)
{
    for (const auto& entry : kTipoNames) {
        if (entry.tipo == tipo)
            return entry.text;
    }
    return {};
}

TPixTipoCobranca StringToPixTipoCobranca(QStringView text)
{
    text = text.trimmed();
    for (const auto& entry : kTipoNames) {
        if (text.compare(entry.text, Qt::CaseInsensitive) == 0)
            return entry.tipo;
    }
    return tcoNenhuma;
}

// ---- TPixDataHora ------------------------------------------------------------

double TPixDataHora::AsDayCount() const
{
    // The offset is ignored: the day count is built from the date and time exactly as stored.
    if (IsEmpty())
        return 0;
    return DayCount::encode(data.year(), data.month(), data.day(), hora.hour(), hora.minute(),
                            hora.second(), hora.msec());
}

QString TPixDataHora::AsISO() const
{
    if (IsEmpty())
        return {};
    // Milliseconds are shown only when non-zero, giving "HH:mm:ss" or "HH:mm:ss.zzz".
    QString text = data.toString(Qt::ISODate) + u'T'
        + hora.toString(hora.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz")
                                         : QStringLiteral("HH:mm:ss"));
    if (!temOffset)
        return text;
    // Offset 0 is written as "Z". For example, -180 minutes gives magnitude 180, which is written
    // as 3 hours and 0 minutes: "-03:00".
    if (offsetMinutos == 0)
        return text + u'Z';
    const int magnitude = offsetMinutos < 0 ? -offsetMinutos : offsetMinutos;
    text += offsetMinutos < 0 ? u'-' : u'+';
    text += QString::number(magnitude / 60).rightJustified(2, u'0') + u':'
        + QString::number(magnitude % 60).rightJustified(2, u'0');
    return text;
}

std::optional<TPixDataHora> TPixDataHora::fromISO(QStringView text)
{
    // Date and time may be separated by 'T', 't' or a space. Any character other than a digit in a
    // numeric slot makes digitsAt return -1.
    text = text.trimmed();
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || text[13] != u':'
        || text[16] != u':' || (text[10] != u'T' && text[10] != u't' && text[10] != u' '))
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;

    qsizetype pos = 19;
    int msec = 0;
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        // Each fraction digit is weighted by 100, 10, 1 and then 0. ".5" gives 500 ms, and
        // ".123456" gives 123.
        int scale = 100;
        const qsizetype firstDigit = pos;
        for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
            msec += (text[pos].unicode() - u'0') * scale; // beyond milliseconds: dropped
            scale /= 10;
        }
        // A dot with no digits after it is rejected.
        if (pos == firstDigit)
            return std::nullopt;
    }

    TPixDataHora result;
    if (pos < text.size()) {
        const QChar sign = text[pos];
        if (sign == u'Z' || sign == u'z') {
            ++pos;
        } else if (sign == u'+' || sign == u'-') {
            // ±hh, ±hhmm or ±hh:mm
            const int offsetHours = digitsAt(text, pos + 1, 2);
            qsizetype minutesAt = pos + 3;
            int offsetMinutes = 0;
            // Any character after the hours is taken as the start of the minutes. Text such as
            // "-03X" therefore fails digitsAt and is rejected.
            if (minutesAt < text.size()) {
                if (text[minutesAt] == u':')
                    ++minutesAt;
                offsetMinutes = digitsAt(text, minutesAt, 2);
                pos = minutesAt + 2;
            } else {
                pos = minutesAt;
            }
            if (offsetHours < 0 || offsetMinutes < 0 || offsetHours > 23 || offsetMinutes > 59)
                return std::nullopt;
            result.offsetMinutos = (offsetHours * 60 + offsetMinutes) * (sign == u'-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
        // "Z" also sets temOffset, with offset 0, so AsISO writes it back as "Z".
        result.temOffset = true;
    }
    // Anything left after the offset rejects the whole text.
    if (pos != text.size())
        return std::nullopt;

    result.data = QDate(year, month, day);
    result.hora = QTime(hour, minute, second, msec);
    // QDate and QTime validity rejects values such as month 13, day 30 of February, or hour 24.
    if (!result.data.isValid() || !result.hora.isValid())
        return std::nullopt;
    return result;
}

// ---- TPixSchema --------------------------------------------------------------

QString TPixSchema::AsJSON() const
{
    return QString::fromUtf8(AsJSONUtf8());
}

QByteArray TPixSchema::AsJSONUtf8() const
{
    // Compact output, with no whitespace between tokens.
    return QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact);
}

void TPixSchema::setAsJSON(const QString& json)
{
    setAsJSONUtf8(json.toUtf8());
}

void TPixSchema::setAsJSONUtf8(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The error names the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        throw EPixException(QStringLiteral("JSON inválido na posição %1").arg(error.offset));
    if (!document.isObject())
        throw EPixException(QStringLiteral("JSON inválido: um objeto era esperado"));
    fromJsonObject(document.object());
}

void TPixSchema::fromJsonObject(const QJsonObject& json)
{
    // Clearing first resets fields the JSON leaves out. If readFields throws part way, the fields
    // read so far are kept.
    Clear();
    readFields(json);
}

// ---- problem and token -------------------------------------------------------

QJsonObject TPixViolacao::toJsonObject() const
{
    QJsonObject json;
    putString(json, QLatin1StringView("razao"), razao);
    putString(json, QLatin1StringView("propriedade"), propriedade);
    putString(json, QLatin1StringView("valor"), valor);
    return json;
}

void TPixViolacao::readFields(const QJsonObject& json)
{
    razao = readString(json, QLatin1StringView("razao"));
    propriedade = readString(json, QLatin1StringView("propriedade"));
    valor = readString(json, QLatin1StringView("valor"));
}

QJsonObject TPixProblema::toJsonObject() const
{
    QJsonObject json;
    putString(json, QLatin1StringView("type"), type);
    putString(json, QLatin1StringView("title"), title);
    putInt(json, QLatin1StringView("status"), status);
    putString(json, QLatin1StringView("detail"), detail);
    putString(json, QLatin1StringView("correlationId"), correlationId);
    putList(json, QLatin1StringView("violacoes"), violacoes);
    return json;
}

void TPixProblema::readFields(const QJsonObject& json)
{
    type = readString(json, QLatin1StringView("type"));
    title = readString(json, QLatin1StringView("title"));
    status = readInt(json, QLatin1StringView("status"));
    detail = readString(json, QLatin1StringView("detail"));
    correlationId = readString(json, QLatin1StringView("correlationId"));
    violacoes = readList<TPixViolacao>(json, QLatin1StringView("violacoes"));
}

void TPixProblema::AtribuirErroHTTP(int statusHttp, const QString& motivo, const QByteArray& corpo)
{
    // Only empty fields are filled, so values taken from a JSON problem body win.
    if (status == 0)
        status = statusHttp;
    if (title.isEmpty())
        title = motivo;
    if (detail.isEmpty())
        detail = QString::fromUtf8(corpo);
}

void TPixProblema::LerRespostaDeErro(int statusHttp, const QString& motivo, const QByteArray& corpo)
{
    // An empty body yields the HTTP status and reason phrase, with empty detail.
    Clear();
    if (corpo.trimmed().isEmpty()) {
        AtribuirErroHTTP(statusHttp, motivo, corpo);
        return;
    }
    // The body may be non-JSON or a partly valid problem. In both cases the raw body becomes the
    // detail when no detail was read.
    try {
        setAsJSONUtf8(corpo);
    } catch (const EPixException&) {
        // What was read before the fault stays; the HTTP fields fill the rest.
    }
    if (detail.isEmpty())
        AtribuirErroHTTP(statusHttp, motivo, corpo);
}

QJsonObject TPixTokenResposta::toJsonObject() const
{
    QJsonObject json;
    putString(json, QLatin1StringView("access_token"), access_token);
    putInt(json, QLatin1StringView("expires_in"), expires_in);
    putString(json, QLatin1StringView("refresh_token"), refresh_token);
    return json;
}

void TPixTokenResposta::readFields(const QJsonObject& json)
{
    access_token = readString(json, QLatin1StringView("access_token"));
    // Read as 64-bit and written only when non-zero.
    expires_in = readInt64(json, QLatin1StringView("expires_in"));
    refresh_token = readString(json, QLatin1StringView("refresh_token"));
}

// ---- location ----------------------------------------------------------------

QJsonObject TPixLocation::toJsonObject() const
{
    QJsonObject json;
    putInt(json, QLatin1StringView("id"), id);
    putString(json, QLatin1StringView("tipoCob"), PixTipoCobrancaToString(tipoCob));
    putDataHora(json, QLatin1StringView("criacao"), criacao);
    putString(json, QLatin1StringView("txid"), txid);
    putString(json, QLatin1StringView("location"), location);
    return json;
}

void TPixLocation::readFields(const QJsonObject& json)
{
    // id and txid are strict. tipoCob and criacao fall back to defaults. An unknown tipoCob reads
    // as tcoNenhuma, which is then written as nothing.
    id = readInt64(json, QLatin1StringView("id"));
    tipoCob = StringToPixTipoCobranca(tolerated([&] { return readString(json, QLatin1StringView("tipoCob")); }));
    criacao = tolerated([&] { return readDataHora(json, QLatin1StringView("criacao")); });
    txid = readString(json, QLatin1StringView("txid"));
    location = readString(json, QLatin1StringView("location"));
}

// ---- charge parts ------------------------------------------------------------

QJsonObject TPixCalendario::toJsonObject() const
{
    QJsonObject json;
    putDataHora(json, QLatin1StringView("criacao"), criacao);
    putInt(json, QLatin1StringView("expiracao"), expiracao);
    return json;
}

void TPixCalendario::readFields(const QJsonObject& json)
{
    criacao = readDataHora(json, QLatin1StringView("criacao"));
    // readInt limits the value to the int range, and putInt leaves out 0.
    expiracao = readInt(json, QLatin1StringView("expiracao"));
}

QJsonObject TPixCalendarioCobV::toJsonObject() const
{
    QJsonObject json;
    putDataHora(json, QLatin1StringView("criacao"), criacao);
    putDate(json, QLatin1StringView("dataDeVencimento"), dataDeVencimento);
    // Once a due date is set, validadeAposVencimento is written even when it is 0.
    if (dataDeVencimento.isValid() || validadeAposVencimento != 0)
        json.insert(QLatin1StringView("validadeAposVencimento"), validadeAposVencimento);
    return json;
}

void TPixCalendarioCobV::readFields(const QJsonObject& json)
{
    criacao = readDataHora(json, QLatin1StringView("criacao"));
    dataDeVencimento = readDate(json, QLatin1StringView("dataDeVencimento"));
    validadeAposVencimento = readInt(json, QLatin1StringView("validadeAposVencimento"));
}

QJsonObject TPixDevedor::toJsonObject() const
{
    QJsonObject json;
    putString(json, QLatin1StringView("cpf"), cpf);
    putString(json, QLatin1StringView("cnpj"), cnpj);
    putString(json, QLatin1StringView("nome"), nome);
    return json;
}

void TPixDevedor::readFields(const QJsonObject& json)
{
    cpf = readString(json, QLatin1StringView("cpf"));
    cnpj = readString(json, QLatin1StringView("cnpj"));
    nome = readString(json, QLatin1StringView("nome"));
}

QJsonObject TPixValor::toJsonObject() const
{
    QJsonObject json;
    // With no amount and no modality the object is empty, so the charge carries no "valor". A set
    // modality writes the amount even as "0.00".
    if (original.isZero() && modalidadeAlteracao == 0)
        return json;
    putMoney(json, QLatin1StringView("original"), original);
    putInt(json, QLatin1StringView("modalidadeAlteracao"), modalidadeAlteracao);
    return json;
}

void TPixValor::readFields(const QJsonObject& json)
{
    original = readMoney(json, QLatin1StringView("original"));
    modalidadeAlteracao = readInt(json, QLatin1StringView("modalidadeAlteracao"));
}

QJsonObject TPixMulta::toJsonObject() const
{
    return modalidadeComValor(modalidade, valorPerc);
}

void TPixMulta::readFields(const QJsonObject& json)
{
    // The modality code must lie between 0 and pvmPercentual.
    modalidade = readEnum<TPixValoresModalidade>(json, QLatin1StringView("modalidade"),
                                                 pvmPercentual);
    valorPerc = readMoney(json, QLatin1StringView("valorPerc"));
}

QJsonObject TPixJuros::toJsonObject() const
{
    return modalidadeComValor(modalidade, valorPerc);
}

void TPixJuros::readFields(const QJsonObject& json)
{
    modalidade = readEnum<TPixJurosModalidade>(json, QLatin1StringView("modalidade"),
                                               pjmPercentualAnoDiasUteis);
    valorPerc = readMoney(json, QLatin1StringView("valorPerc"));
}

QJsonObject TPixDescontoDataFixa::toJsonObject() const
{
    QJsonObject json;
    putDate(json, QLatin1StringView("data"), data);
    putMoney(json, QLatin1StringView("valorPerc"), valorPerc);
    return json;
}

void TPixDescontoDataFixa::readFields(const QJsonObject& json)
{
    data = readDate(json, QLatin1StringView("data"));
    valorPerc = readMoney(json, QLatin1StringView("valorPerc"));
}

void TPixDesconto::AdicionarDescontoDataFixa(QDate data, Money valor)
{
    // Throws once MaxDescontosDataFixa entries are held, so the list never grows past that count.
    if (m_descontoDataFixa.size() >= MaxDescontosDataFixa)
        throw EPixException(QStringLiteral("Limite de descontoDataFixa atingido (%1)")
                                .arg(MaxDescontosDataFixa));
    TPixDescontoDataFixa entry;
    entry.data = data;
    entry.valorPerc = valor;
    m_descontoDataFixa.append(entry);
}

QJsonObject TPixDesconto::toJsonObject() const
{
    // Fixed-value and percentage discounts use the dated list. The others use a single modality
    // and value, as fines and interest do.
    if (modalidade != pdmValorFixo && modalidade != pdmPercentual)
        return modalidadeComValor(modalidade, valorPerc);
    QList<TPixDescontoDataFixa> comValor;
    for (const TPixDescontoDataFixa& entrada : m_descontoDataFixa) {
        // Entries with a value of 0 or less are dropped. When none remain, no discount is written
        // at all.
        if (entrada.valorPerc > Money())
            comValor.append(entrada);
    }
    QJsonObject json;
    if (comValor.isEmpty())
        return json;
    putInt(json, QLatin1StringView("modalidade"), modalidade);
    putList(json, QLatin1StringView("descontoDataFixa"), comValor);
    return json;
}

void TPixDesconto::readFields(const QJsonObject& json)
{
    modalidade = readEnum<TPixDescontoModalidade>(json, QLatin1StringView("modalidade"),
                                                  pdmPercentualDiaUtil);
    valorPerc = readMoney(json, QLatin1StringView("valorPerc"));
    m_descontoDataFixa =
        readList<TPixDescontoDataFixa>(json, QLatin1StringView("descontoDataFixa"));
}

QJsonObject TPixCobVValor::toJsonObject() const
{
    QJsonObject json;
    putObject(json, QLatin1StringView("multa"), multa);
    putObject(json, QLatin1StringView("juros"), juros);
    putObject(json, QLatin1StringView("desconto"), desconto);
    // original is written whenever any fine, interest or discount is, even as "0.00".
    if (!original.isZero() || !json.isEmpty())
        putMoney(json, QLatin1StringView("original"), original);
    return json;
}

void TPixCobVValor::readFields(const QJsonObject& json)
{
    original = readMoney(json, QLatin1StringView("original"));
    readObject(json, QLatin1StringView("multa"), multa);
    readObject(json, QLatin1StringView("juros"), juros);
    readObject(json, QLatin1StringView("desconto"), desconto);
}

// ---- immediate charge ----------------------------------------------------------

QJsonObject TPixCobSolicitada::toJsonObject() const
{
    QJsonObject json;
    putCobSolicitada(json, *this);
    return json;
}

void TPixCobSolicitada::readFields(const QJsonObject& json)
{
    readCobSolicitada(json, *this);
}

QJsonObject TPixCobGerada::toJsonObject() const
{
    QJsonObject json = TPixCobSolicitada::toJsonObject();
    putCobGerada(json, *this);
    return json;
}

void TPixCobGerada::readFields(const QJsonObject& json)
{
    TPixCobSolicitada::readFields(json);
    readCobGerada(json, *this);
}

QJsonObject TPix::toJsonObject() const
{
    QJsonObject json;
    putString(json, QLatin1StringView("endToEndId"), endToEndId);
    putString(json, QLatin1StringView("txid"), txid);
    // An amount of zero is left out.
    if (!valor.isZero())
        putMoney(json, QLatin1StringView("valor"), valor);
    putString(json, QLatin1StringView("chave"), chave);
    putDataHora(json, QLatin1StringView("horario"), horario);
    putString(json, QLatin1StringView("infoPagador"), infoPagador);
    if (!componentesValor.isEmpty())
        json.insert(QLatin1StringView("componentesValor"), componentesValor);
    if (!devolucoes.isEmpty())
        json.insert(QLatin1StringView("devolucoes"), devolucoes);
    return json;
}

void TPix::readFields(const QJsonObject& json)
{
    // endToEndId, valor and horario are strict; txid, chave and infoPagador fall back to empty.
    endToEndId = readString(json, QLatin1StringView("endToEndId"));
    txid = tolerated([&] { return readString(json, QLatin1StringView("txid")); });
    valor = readMoney(json, QLatin1StringView("valor"));
    chave = tolerated([&] { return readString(json, QLatin1StringView("chave")); });
    horario = readDataHora(json, QLatin1StringView("horario"));
    infoPagador = tolerated([&] { return readString(json, QLatin1StringView("infoPagador")); });
    // These two are kept as raw JSON. A value of any other form reads as an empty object or array.
    componentesValor = json.value(QLatin1StringView("componentesValor")).toObject();
    devolucoes = json.value(QLatin1StringView("devolucoes")).toArray();
}

QJsonObject TPixCobCompleta::toJsonObject() const
{
    QJsonObject json = TPixCobGerada::toJsonObject();
    putList(json, QLatin1StringView("pix"), pix);
    return json;
}

void TPixCobCompleta::readFields(const QJsonObject& json)
{
    TPixCobGerada::readFields(json);
    const QJsonValue value = json.value(QLatin1StringView("pix"));
    if (absent(value))
        return;
    if (!value.isArray())
        invalidField(QLatin1StringView("pix"), value);
    // Only the first payment is read for settlement; a later entry of an
    // unexpected form is kept empty.
    const QJsonArray entries = value.toArray();
    // The first payment is strict and must be an object. A later entry that is not an object, or
    // fails to read, is still appended as an empty TPix, so list positions are kept.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonValue& item = entries[i];
        TPix entry;
        if (i == 0 && !item.isObject())
            invalidField(QLatin1StringView("pix"), item);
        if (i == 0)
            entry.fromJsonObject(item.toObject());
        else if (item.isObject()) {
            try {
                entry.fromJsonObject(item.toObject());
            } catch (const EPixException&) {
                entry.Clear();
            }
        }
        pix.append(entry);
    }
}

// ---- due-date charge -----------------------------------------------------------

QJsonObject TPixCobVSolicitada::toJsonObject() const
{
    QJsonObject json;
    putCobSolicitada(json, *this);
    return json;
}

void TPixCobVSolicitada::readFields(const QJsonObject& json)
{
    readCobSolicitada(json, *this);
}

QJsonObject TPixCobVGerada::toJsonObject() const
{
    QJsonObject json = TPixCobVSolicitada::toJsonObject();
    putCobGerada(json, *this);
    return json;
}

void TPixCobVGerada::readFields(const QJsonObject& json)
{
    TPixCobVSolicitada::readFields(json);
    readCobGerada(json, *this);
}

QJsonObject TPixCobVRevisada::toJsonObject() const
{
    QJsonObject json = TPixCobVSolicitada::toJsonObject();
    putString(json, QLatin1StringView("status"), PixStatusCobrancaToString(status));
    return json;
}

void TPixCobVRevisada::readFields(const QJsonObject& json)
{
    TPixCobVSolicitada::readFields(json);
    // An unknown or absent status reads as stcNENHUM. A non-string status fails the read.
    status = StringToPixStatusCobranca(readString(json, QLatin1StringView("status")));
}
