#include "cli/CmdRetorno.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "common/Errors.h"

#include <QJsonDocument>

int runRetorno(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.size() != 1) {
        std::fputs("uso: quintrel-boleto retorno ARQUIVO\n", err);
        return 2;
    }
    TboCobranca cobranca;
    cobranca.setNomeArquivo(arguments.first());
    try {
        if (!cobranca.LerRetorno()) {
            std::fprintf(err, "quintrel-boleto retorno: nenhum título lido de %s\n",
                         arguments.first().toUtf8().constData());
            return 1;
        }
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto retorno: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    const QByteArray json =
        QJsonDocument(CobrancaParaJson(cobranca)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), out);
    return 0;
}
