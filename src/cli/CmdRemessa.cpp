#include "cli/CmdRemessa.h"

#include "boleto/TboCobranca.h"
#include "cli/CobrancaJson.h"
#include "common/DayCount.h"
#include "common/Errors.h"

#include <QCommandLineParser>

namespace {

constexpr const char* kUso =
    "uso: quintrel-boleto remessa --saida ARQUIVO [--layout 400|240] [--numero N]\n"
    "                             [--data AAAA-MM-DD] [--teste] [titulos.json | -]\n";

int uso(std::FILE* err) {
    std::fputs(kUso, err);
    return 2;
}

} // namespace

int runRemessa(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QCommandLineParser opcoes;
    const QCommandLineOption saida(QStringLiteral("saida"), {}, QStringLiteral("arquivo"));
    const QCommandLineOption layout(QStringLiteral("layout"), {}, QStringLiteral("layout"),
                                    QStringLiteral("400"));
    const QCommandLineOption numero(QStringLiteral("numero"), {}, QStringLiteral("n"),
                                    QStringLiteral("1"));
    const QCommandLineOption data(QStringLiteral("data"), {}, QStringLiteral("data"));
    const QCommandLineOption teste(QStringLiteral("teste"));
    opcoes.addOptions({saida, layout, numero, data, teste});
    if (!opcoes.parse(QStringList{QStringLiteral("remessa")} + arguments) || !opcoes.isSet(saida) ||
        opcoes.positionalArguments().size() > 1)
        return uso(err);
    const QString formato = opcoes.value(layout);
    bool numeroValido = false;
    const int numeroArquivo = opcoes.value(numero).toInt(&numeroValido);
    const QDate dataArquivo =
        opcoes.isSet(data) ? QDate::fromString(opcoes.value(data), QStringLiteral("yyyy-MM-dd"))
                           : QDate::currentDate();
    if ((formato != u"400" && formato != u"240") || !numeroValido || !dataArquivo.isValid())
        return uso(err);

    TboCobranca cobranca;
    cobranca.setNomeArquivo(opcoes.value(saida));
    cobranca.setLayoutArquivo(formato == u"240" ? laCNAB240 : laCNAB400);
    cobranca.setNumeroArquivo(numeroArquivo);
    cobranca.setDataArquivo(opcoes.isSet(data) ? DayCount::fromDate(dataArquivo) : DayCount::now());
    cobranca.setTipoMovimento(opcoes.isSet(teste) ? tmRemessaTeste : tmRemessa);
    try {
        LerTitulosJson(LerEntrada(opcoes.positionalArguments().value(0, QStringLiteral("-"))),
                       cobranca);
        if (!cobranca.GerarRemessa()) {
            std::fprintf(
                err,
                "quintrel-boleto remessa: o banco não gera arquivo remessa; nada foi gravado\n");
            return 1;
        }
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto remessa: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(out, "%d títulos gravados em %s\n", cobranca.Titulos().Count(),
                 cobranca.NomeArquivo().toUtf8().constData());
    return 0;
}
