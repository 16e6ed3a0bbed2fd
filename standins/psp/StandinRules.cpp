#include "StandinRules.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUuid>

#include <climits>
#include <cmath>
#include <optional>
#include <span>

namespace {

// How hasForm tests a value. Every kind but Object and Integer needs a JSON string, so the number
// 10.5 fails Amount while the string "10.50" passes.
enum class Kind {
    Object,
    Text,    // a string of `min` to `max` characters
    Integer, // a whole number from `min` to `max`
    Amount,  // "10.50": up to ten digits, a point, two decimals
    Date,    // "yyyy-mm-dd"
    Cpf,     // eleven digits
    Cnpj,    // fourteen digits
};

// One field of a request body. A required field is required whenever the
// object holding it is present; a field that is present must have its form.
struct FieldRule {
    // Resolved with holder from whatever object check is given, so the rules for a list entry use
    // undotted paths relative to that entry.
    const char* path; // dotted, from the body
    Kind kind;
    bool required;
    // min and max bound the length of Text and the value of Integer, both inclusive; the other
    // kinds ignore them, and the defaults let an Integer go up to INT_MAX.
    qint64 min = 0;
    qint64 max = INT_MAX;
};

// The payer of either charge, when present.
constexpr FieldRule kDevedorRules[] = {
    {"devedor.nome", Kind::Text, true, 1, 200},
    {"devedor.cpf", Kind::Cpf, false},
    {"devedor.cnpj", Kind::Cnpj, false},
};

// What both kinds of charge carry.
constexpr FieldRule kChargeRules[] = {
    {"calendario", Kind::Object, true},
    {"valor", Kind::Object, true},
    {"valor.original", Kind::Amount, true},
    {"chave", Kind::Text, true, 1, 77},
    {"solicitacaoPagador", Kind::Text, false, 0, 140},
};

// Only for an immediate charge: expiracao is at least one with INT_MAX as its ceiling, devedor is
// optional, and modalidadeAlteracao is 0 or 1.
constexpr FieldRule kCobRules[] = {
    {"calendario.expiracao", Kind::Integer, false, 1},
    {"devedor", Kind::Object, false},
    {"valor.modalidadeAlteracao", Kind::Integer, false, 0, 1},
};

// Required children are only checked while their parent exists, so multa, juros and abatimento are
// optional as a whole but need both modalidade and valorPerc once given. The value of desconto is
// left to checkDesconto, because its shape depends on the modality.
constexpr FieldRule kCobvRules[] = {
    {"calendario.dataDeVencimento", Kind::Date, true},
    {"calendario.validadeAposVencimento", Kind::Integer, false, 0},
    {"devedor", Kind::Object, true},
    {"valor.multa", Kind::Object, false},
    {"valor.multa.modalidade", Kind::Integer, true, 1, 2},
    {"valor.multa.valorPerc", Kind::Amount, true},
    {"valor.juros", Kind::Object, false},
    {"valor.juros.modalidade", Kind::Integer, true, 1, 8},
    {"valor.juros.valorPerc", Kind::Amount, true},
    {"valor.abatimento", Kind::Object, false},
    {"valor.abatimento.modalidade", Kind::Integer, true, 1, 2},
    {"valor.abatimento.valorPerc", Kind::Amount, true},
    {"valor.desconto", Kind::Object, false},
    {"valor.desconto.modalidade", Kind::Integer, true, 1, 6},
};

// Paths relative to one descontoDataFixa entry, checked once per entry.
constexpr FieldRule kDescontoDataFixaRules[] = {
    {"data", Kind::Date, true},
    {"valorPerc", Kind::Amount, true},
};

// Upper bound of the descontoDataFixa list; it is also printed in the violation message, so
// changing it changes the text too.
constexpr int MaxDescontosDataFixa = 3;

// Anchored patterns: the whole string must match, so "10.5", "1,50" or a value with a leading
// space is refused.
const QRegularExpression kAmount(QStringLiteral("^\\d{1,10}\\.\\d{2}$"));
const QRegularExpression kDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
const QRegularExpression kCpf(QStringLiteral("^\\d{11}$"));
// New CNPJs may carry letters in their first twelve characters.
const QRegularExpression kCnpj(QStringLiteral("^[0-9A-Z]{14}$"));
// ASCII letters and digits only, with both bounds inclusive: a txid of 25 characters fails and one
// of 35 passes.
const QRegularExpression kTxid(QStringLiteral("^[A-Za-z0-9]{26,35}$"));

bool matches(const QJsonValue& value, const QRegularExpression& pattern)
{
    // A non-string value fails before the pattern runs, so a JSON number never matches.
    return value.isString() && pattern.match(value.toString()).hasMatch();
}

bool hasForm(const QJsonValue& value, const FieldRule& rule)
{
    switch (rule.kind) {
    case Kind::Object:
        return value.isObject();
    case Kind::Text:
        // Length is QString::size, counted in UTF-16 code units; an empty string passes only when
        // min is 0.
        return value.isString() && value.toString().size() >= rule.min && value.toString().size() <= rule.max;
    case Kind::Integer: {
        // JSON numbers are doubles, so a whole number is one whose truncation equals it: 3 passes,
        // 2.5 fails, and the string "3" fails isDouble.
        const double number = value.toDouble();
        return value.isDouble() && std::trunc(number) == number && number >= static_cast<double>(rule.min)
               && number <= static_cast<double>(rule.max);
    }
    case Kind::Amount:
        return matches(value, kAmount);
    case Kind::Date:
        // The pattern only fixes the shape. QDate then refuses a well-formed string whose month is
        // 13 or whose day runs past the end of its month.
        return matches(value, kDate) && QDate::fromString(value.toString(), Qt::ISODate).isValid();
    case Kind::Cpf:
        return matches(value, kCpf);
    case Kind::Cnpj:
        return matches(value, kCnpj);
    }
    return false;
}

// The object holding a dotted path's last field; nullopt when a parent is
// absent (a rule of its own reports the parent when it is required).
std::optional<QJsonObject> holder(const QJsonObject& body, const QString& path)
{
    QJsonObject current = body;
    const QStringList parts = path.split(QLatin1Char('.'));
    // Walks every segment but the last. For "valor.multa.modalidade" it descends into valor, then
    // multa, and returns multa; a path without a dot returns the body itself.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QJsonValue next = current.value(parts[i]);
        // A missing parent and a parent of the wrong type both give nullopt; the wrong type is
        // reported by the parent's own Object rule when the table has one.
        if (!next.isObject())
            return std::nullopt;
        current = next.toObject();
    }
    return current;
}

// Appends one violation for each rule that fails. A missing required field gets the obligatory
// message unless allOptional is set, and any field that is present but has the wrong form gets the
// schema message. Fields under an absent parent are skipped, which is what makes required children
// depend on their parent. The property is prefix plus path: "cobv." and "valor.original" give
// "cobv.valor.original".
void check(const QJsonObject& body, std::span<const FieldRule> rules, const QString& prefix, bool allOptional,
           QList<StandinViolation>& out)
{
    for (const FieldRule& rule : rules) {
        const QString path = QString::fromLatin1(rule.path);
        const std::optional<QJsonObject> parent = holder(body, path);
        if (!parent)
            continue;
        // section(-1) takes the last segment, which is the key inside the holder object.
        const QJsonValue value = parent->value(path.section(QLatin1Char('.'), -1));
        const QString property = prefix + path;
        // An absent key is undefined, but an explicit null is present, so a null fails its form
        // check instead of counting as missing.
        if (value.isUndefined()) {
            if (rule.required && !allOptional)
                out.append({QStringLiteral("O campo %1 é obrigatório.").arg(property), property});
        } else if (!hasForm(value, rule)) {
            out.append({QStringLiteral("O campo %1 não respeita o schema.").arg(property), property});
        }
    }
}

// A payer has a name and is a person by CPF or a company by CNPJ, never both.
void checkDevedor(const QJsonObject& body, const QString& prefix, QList<StandinViolation>& out)
{
    // Runs first, so nome and the forms of cpf and cnpj are reported before the pair rule; all
    // three rules are skipped when devedor is absent.
    check(body, kDevedorRules, prefix, false, out);
    const QJsonValue value = body.value(QStringLiteral("devedor"));
    if (!value.isObject())
        return;
    const QJsonObject devedor = value.toObject();
    // Tests presence only, not form. Both absent or both present compare equal and give the
    // violation; a malformed cpf alone passes here and is caught by its form rule.
    if (devedor.contains(QStringLiteral("cpf")) == devedor.contains(QStringLiteral("cnpj"))) {
        const QString property = prefix + QStringLiteral("devedor");
        out.append({QStringLiteral("O objeto %1 deve ter cpf ou cnpj, e só um deles.").arg(property), property});
    }
}

// Discounts up to fixed dates (modalities 1 and 2) come as a list of one to
// three dated values; the others as one value.
void checkDesconto(const QJsonObject& body, const QString& prefix, QList<StandinViolation>& out)
{
    // toObject on a missing or non-object value gives an empty object, so an absent valor or
    // desconto ends the check at the next test.
    const QJsonObject desconto =
        body.value(QStringLiteral("valor")).toObject().value(QStringLiteral("desconto")).toObject();
    // toInt gives 0 for a value that is not an integer, so a modality of the wrong type or out of
    // range returns without further reports; the modalidade rule in kCobvRules already reports it.
    const int modality = desconto.value(QStringLiteral("modalidade")).toInt();
    if (desconto.isEmpty() || modality < 1 || modality > 6)
        return;
    const QString base = prefix + QStringLiteral("valor.desconto.");
    // Modalities 3 to 6 take a single valorPerc. The rule is built here because whether valorPerc
    // is required depends on the modality.
    if (modality > 2) {
        const FieldRule valueRule{"valorPerc", Kind::Amount, true};
        check(desconto, std::span(&valueRule, 1), base, false, out);
        return;
    }
    const QJsonValue list = desconto.value(QStringLiteral("descontoDataFixa"));
    const QString property = base + QStringLiteral("descontoDataFixa");
    // A non-array, an empty array and an array of more than three entries all get the same single
    // message; four entries, for example, give "de 1 a 3 descontos".
    if (!list.isArray() || list.toArray().isEmpty() || list.toArray().size() > MaxDescontosDataFixa) {
        out.append({QStringLiteral("O campo %1 deve ter de 1 a %2 descontos.").arg(property).arg(MaxDescontosDataFixa),
                    property});
        return;
    }
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject()) {
            out.append({QStringLiteral("O campo %1 não respeita o schema.").arg(property), property});
            continue;
        }
        // Every entry shares the list's property plus a dot, so a bad date in any entry is
        // reported as ...descontoDataFixa.data, without its index.
        check(entry.toObject(), kDescontoDataFixaRules, property + QLatin1Char('.'), false, out);
    }
}

// The fields both charges carry and those of one kind, then the payer.
QList<StandinViolation> chargeViolations(const QJsonObject& body, std::span<const FieldRule> kindRules,
                                         const QString& prefix)
{
    // Violations come out in call order: common fields, then fields of the charge kind, then the
    // payer.
    QList<StandinViolation> out;
    check(body, kChargeRules, prefix, false, out);
    check(body, kindRules, prefix, false, out);
    checkDevedor(body, prefix, out);
    return out;
}

} // namespace

bool validTxid(const QString& txid)
{
    return kTxid.match(txid).hasMatch();
}

QList<StandinViolation> locViolations(const QJsonObject& body)
{
    // A missing or non-string tipoCob reads as an empty string and gets the same violation as an
    // unknown value.
    const QString tipoCob = body.value(QStringLiteral("tipoCob")).toString();
    if (tipoCob == QLatin1String("cob") || tipoCob == QLatin1String("cobv"))
        return {};
    return {{QStringLiteral("O campo loc.tipoCob deve ser cob ou cobv."), QStringLiteral("loc.tipoCob")}};
}

QList<StandinViolation> cobViolations(const QJsonObject& body)
{
    return chargeViolations(body, kCobRules, QStringLiteral("cob."));
}

QList<StandinViolation> cobvViolations(const QJsonObject& body)
{
    // checkDesconto runs after the payer, so discount violations come last.
    QList<StandinViolation> out = chargeViolations(body, kCobvRules, QStringLiteral("cobv."));
    checkDesconto(body, QStringLiteral("cobv."), out);
    return out;
}

// allOptional turns off every missing-field report, but any field that is sent must still have its
// form. The payer pair rule and the discount list are not checked here.
QList<StandinViolation> cobvRevisionViolations(const QJsonObject& body)
{
    QList<StandinViolation> out;
    check(body, kChargeRules, QStringLiteral("cobv."), true, out);
    check(body, kCobvRules, QStringLiteral("cobv."), true, out);
    const QJsonValue status = body.value(QStringLiteral("status"));
    // Only an absent status passes untouched; a non-string status reads as empty and is refused
    // like any other value.
    if (!status.isUndefined() && status.toString() != QLatin1String("REMOVIDA_PELO_USUARIO_RECEBEDOR"))
        out.append({QStringLiteral("O campo cobv.status só aceita REMOVIDA_PELO_USUARIO_RECEBEDOR."),
                    QStringLiteral("cobv.status")});
    return out;
}

QJsonObject problemJson(const QString& errorType, int status, const QString& title, const QString& detail,
                        const QList<StandinViolation>& violations)
{
    // correlationId is a new random UUID on each call, so two answers for the same failure differ
    // there.
    QJsonObject problem{
        {QStringLiteral("type"), QStringLiteral("https://pix.bcb.gov.br/api/v2/error/") + errorType},
        {QStringLiteral("title"), title},
        {QStringLiteral("status"), status},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("correlationId"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
    // violacoes is left out entirely rather than sent as an empty array.
    if (!violations.isEmpty()) {
        QJsonArray list;
        for (const StandinViolation& v : violations)
            list.append(QJsonObject{{QStringLiteral("razao"), v.razao}, {QStringLiteral("propriedade"), v.propriedade}});
        problem.insert(QStringLiteral("violacoes"), list);
    }
    return problem;
}
