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

void printUsage(std::FILE* out)
{
    std::fputs("uso: quintrel-boleto <comando> [argumentos]\n"
               "     quintrel-boleto <comando> --help    a ajuda do comando\n"
               "     quintrel-boleto --version\n\ncomandos:\n",
               out);
    for (const auto& cmd : kSubcommands)
        std::fprintf(out, "  %-16s %s\n", cmd.name, cmd.summary);
}

int usageError(const char* message, const QString& argument = {})
{
    std::fprintf(stderr, "quintrel-boleto: %s%s (quintrel-boleto --help mostra os comandos)\n", message,
                 qPrintable(argument));
    return 2;
}

bool paints(int argc, char** argv)
{
    const bool pixPdf = argc > 2 && std::strcmp(argv[1], "pix") == 0 &&
                        std::any_of(argv + 2, argv + argc, [](const char* a) { return std::strncmp(a, "--pdf", 5) == 0; });
    return argc > 1 && (std::strcmp(argv[1], "pdf") == 0 || std::strcmp(argv[1], "png") == 0 || pixPdf);
}

// Qt's GUI start-up looks for a Wayland socket in the runtime folder and
// warns when XDG_RUNTIME_DIR is unset, as it is under cron, systemd services
// and containers. Nothing here uses that folder, and a command that works
// prints nothing on standard error; every other message goes through.
QtMessageHandler gPreviousHandler = nullptr;

void withoutRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1StringView("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    gPreviousHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    // The printed boleto paints text, which needs a GUI application; it is
    // drawn off screen, so no display is needed.
    if (!paints(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gPreviousHandler = qInstallMessageHandler(withoutRuntimeDirWarning);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(gPreviousHandler);
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // Wire and file data never follow the user's number format.
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usageError("falta o comando");
    const QString name = args.takeFirst();
    if (name == QLatin1String("--version")) {
        std::puts("quintrel-boleto " QUINTREL_VERSION);
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("ajuda")) {
        printUsage(stdout);
        return 0;
    }
    for (const auto& cmd : kSubcommands) {
        if (cmd.run && name == QLatin1String(cmd.name))
            return cmd.run(args, stdout, stderr);
    }
    if (name.startsWith(u'-'))
        return usageError("opção desconhecida: ", name);
    return usageError("comando desconhecido: ", name);
}
