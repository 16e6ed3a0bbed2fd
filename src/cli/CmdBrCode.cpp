// quintrel-boleto brcode: prints the payload of a static or dynamic Pix QR code.
#include "cli/CmdBrCode.h"

#include "common/Errors.h"
#include "common/Money.h"
#include "pix/BRCode.h"

#include <QMap>

#include <optional>

namespace {

constexpr const char* kUsage =
    "uso: quintrel-boleto brcode estatico --chave <chave Pix> --nome <recebedor> --cidade <cidade>\n"
    "                                     [--cep <cep>] [--valor <0.00>] [--txid <txid>]\n"
    "                                     [--info <informação adicional>]\n"
    "     quintrel-boleto brcode dinamico --url <location> --nome <recebedor> --cidade <cidade>\n"
    "                                     [--cep <cep>] [--valor <0.00>] [--txid <txid>]\n";

struct Form {
    const char* name;
    QStringList options;
};

const Form kForms[] = {
    {"estatico", {"chave", "nome", "cidade", "cep", "valor", "txid", "info"}},
    {"dinamico", {"url", "nome", "cidade", "cep", "valor", "txid"}},
};

int usageError(std::FILE* err, const QString& message)
{
    std::fprintf(err, "quintrel-boleto brcode: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

// "--name value" pairs limited to the form's options; nullopt after an error.
std::optional<QMap<QString, QString>> readOptions(const QStringList& arguments,
                                                  const QStringList& allowed, std::FILE* err)
{
    QMap<QString, QString> values;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString& argument = arguments[i];
        const QString name = argument.startsWith(QLatin1StringView("--")) ? argument.mid(2) : QString();
        if (!allowed.contains(name)) {
            usageError(err, QStringLiteral("opção desconhecida: %1").arg(argument));
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            usageError(err, QStringLiteral("falta o valor de %1").arg(argument));
            return std::nullopt;
        }
        values.insert(name, arguments[i + 1]);
    }
    return values;
}

void fillCommon(TPixBRCode& code, const QMap<QString, QString>& values, Money amount)
{
    code.setMerchantName(values.value(QStringLiteral("nome")));
    code.setMerchantCity(values.value(QStringLiteral("cidade")));
    code.setPostalCode(values.value(QStringLiteral("cep")));
    code.setTransactionAmount(amount);
    code.setTxId(values.value(QStringLiteral("txid")));
}

} // namespace

int runBrCode(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("informe estatico ou dinamico"));
    const QString formName = arguments.first();
    const Form* form = nullptr;
    for (const auto& candidate : kForms) {
        if (formName == QLatin1StringView(candidate.name))
            form = &candidate;
    }
    if (!form)
        return usageError(err, QStringLiteral("forma desconhecida: %1").arg(formName));

    const auto values = readOptions(arguments.mid(1), form->options, err);
    if (!values)
        return 2;

    Money amount;
    if (values->contains(QStringLiteral("valor"))) {
        const QString text = values->value(QStringLiteral("valor"));
        const std::optional<Money> parsed = Money::parse(text);
        if (!parsed)
            return usageError(err, QStringLiteral("valor inválido: %1").arg(text));
        amount = *parsed;
    }

    try {
        QByteArray payload;
        if (formName == QLatin1StringView("estatico")) {
            TPixBRCodeEstatico code;
            fillCommon(code, *values, amount);
            code.setChavePix(values->value(QStringLiteral("chave")));
            code.setInfoAdicional(values->value(QStringLiteral("info")));
            payload = code.AsUtf8();
        } else {
            TPixBRCodeDinamico code;
            fillCommon(code, *values, amount);
            code.setURL(values->value(QStringLiteral("url")));
            payload = code.AsUtf8();
        }
        std::fprintf(out, "%s\n", payload.constData());
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto brcode: %s\n", e.what());
        return 1;
    }
    return 0;
}
