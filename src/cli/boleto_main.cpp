// quintrel-boleto: the boleto engine on the command line.
#include "cli/CmdBrCode.h"
#include "cli/CmdPdf.h"
#include "cli/CmdPix.h"
#include "cli/CmdPng.h"
#include "cli/CmdRelatorio.h"
#include "cli/CmdRemessa.h"
#include "cli/CmdRetorno.h"
#include "cli/CodigoBarras.h"
#include "cli/Subcommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Each subcommand lives in its own unit; this table lists them.
const Subcommand kSubcommands[] = {
    {"codigo-barras", "título(s) em JSON -> dígito, código de barras, linha digitável",
     runCodigoBarras},
    {"ajuda", "mostra esta lista", nullptr},
    {"brcode", "payload do QR code Pix (estatico ou dinamico)", runBrCode},
    {"pdf", "boletos impressos em PDF (um arquivo ou um por título)", runPdf},
    {"pix", "cobrança Pix do título no PSP: emitir (e imprimir), consultar, cancelar", runPix},
    {"png", "boleto ou ficha de compensação como imagem PNG", runPng},
    {"remessa", "títulos em JSON -> arquivo remessa CNAB 400 ou 240", runRemessa},
    {"retorno", "arquivo retorno CNAB -> coleção em JSON", runRetorno},
    {"relatorio", "relatório dos títulos de um retorno ou de títulos em JSON", runRelatorio},
};

int printUsage(std::FILE* out)
{
    std::fputs("uso: quintrel-boleto <comando> [argumentos]\n\ncomandos:\n", out);
    for (const auto& cmd : kSubcommands)
        std::fprintf(out, "  %-16s %s\n", cmd.name, cmd.summary);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The printed boleto paints text, which needs a GUI application; it is
    // drawn off screen, so no display is needed.
    const bool emitePdf = argc > 2 && std::strcmp(argv[1], "pix") == 0
                          && std::any_of(argv + 2, argv + argc, [](const char* a) { return std::strncmp(a, "--pdf", 5) == 0; });
    const bool pinta =
        argc > 1 && (std::strcmp(argv[1], "pdf") == 0 || std::strcmp(argv[1], "png") == 0 || emitePdf);
    if (pinta && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        pinta ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Wire and file data never follow the user's number format.
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return printUsage(stderr);
    const QString name = args.takeFirst();
    if (name == QLatin1String("--version")) {
        std::puts("quintrel-boleto " QUINTREL_VERSION);
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        printUsage(stdout);
        return 0;
    }
    for (const auto& cmd : kSubcommands) {
        if (cmd.run && name == QLatin1String(cmd.name))
            return cmd.run(args, stdout, stderr);
    }
    if (name == QLatin1String("ajuda")) {
        printUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "quintrel-boleto: comando desconhecido: %s\n", qPrintable(name));
    return printUsage(stderr);
}
