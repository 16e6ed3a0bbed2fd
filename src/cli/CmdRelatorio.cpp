#include "cli/CmdRelatorio.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "common/Errors.h"

namespace {

int uso(std::FILE* err) {
    std::fputs("uso: quintrel-boleto relatorio (--retorno ARQUIVO | titulos.json | -)\n", err);
    return 2;
}

} // namespace

int runRelatorio(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const bool deRetorno = arguments.size() == 2 && arguments.first() == u"--retorno";
    if (!deRetorno && arguments.size() > 1)
        return uso(err);
    TboCobranca cobranca;
    try {
        if (deRetorno) {
            cobranca.setNomeArquivo(arguments.last());
            cobranca.LerRetorno();
        } else {
            LerTitulosJson(LerEntrada(arguments.value(0, QStringLiteral("-"))), cobranca);
        }
        const auto linhas = cobranca.Relatorio();
        for (const QString& linha : *linhas)
            std::fprintf(out, "%s\n", linha.toUtf8().constData());
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto relatorio: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
