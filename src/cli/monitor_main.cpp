// quintrel-monitor: the payment monitor without windows, for servers and
// scripts. Log lines go to standard output, one per record.
#include "cli/MonitorRun.h"
#include "erp/ErpPassword.h"
#include "pix/PixProcess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <clocale>

namespace {

// Exit status for a malformed command line. It is kept apart from 1, which main returns for a
// missing password, and from whatever runMonitor returns.
constexpr int UsageError = 2;

// Copies an integer option into target only when the option is given and at least minimum. An
// absent option leaves target at its default and still succeeds. On failure it fills error and
// returns false, which lets main chain calls with && so that the first bad option stops the rest.
// Example: "--ciclos 0" with minimum 1 gives "valor inválido para --ciclos: 0".
bool readCount(const QCommandLineParser& parser, const QString& name, int minimum, int& target, QString& error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    // toInt fails on any text that is not a whole number, so "10s" or "abc" leaves ok false.
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum) {
        error = QStringLiteral("valor inválido para --%1: %2").arg(name, parser.value(name));
        return false;
    }
    target = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The parser reads its arguments from QCoreApplication::arguments(), so the application object
    // must exist before parsing.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINTREL_VERSION));
    // Wire and file data never follow the user's number format.
    std::setlocale(LC_NUMERIC, "C");
    // libcurl, OpenSSL and SIGPIPE, once, before any worker runs.
    initPixProcess();

    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Monitor de pagamentos Pix dos boletos híbridos, sem janelas. A senha vem de QUINTREL_ERP_PASSWORD "
        "ou é pedida no terminal; nunca na linha de comando."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {{QStringLiteral("b"), QStringLiteral("banco")}, QStringLiteral("Banco (alias de conexão)."), QStringLiteral("alias")},
        {{QStringLiteral("e"), QStringLiteral("empresa")}, QStringLiteral("Código da empresa."), QStringLiteral("código")},
        {{QStringLiteral("u"), QStringLiteral("usuario")}, QStringLiteral("Usuário."), QStringLiteral("nome")},
        {QStringLiteral("ciclos"), QStringLiteral("Termina quando cada recurso tiver feito N consultas."),
         QStringLiteral("N")},
        {QStringLiteral("limite-segundos"), QStringLiteral("Tempo máximo de execução."), QStringLiteral("S")},
        {QStringLiteral("pausa-ms"), QStringLiteral("Pausa entre as verificações do horário (padrão 3000)."),
         QStringLiteral("ms")},
        {QStringLiteral("particao"),
         QStringLiteral("Atende só os recursos cujo id módulo N é K (vários monitores dividem as empresas)."),
         QStringLiteral("K/N")},
    });
    // parse is used rather than process so that errors end here with UsageError. parse fails on an
    // unknown option or on an option missing its value. Only the second case leaves
    // unknownOptionNames empty, hence the fallback message.
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        err << "quintrel-monitor: "
            << (unknown.isEmpty() ? QStringLiteral("opção sem valor (veja --help)")
                                  : QStringLiteral("opção desconhecida: %1").arg(unknown.constFirst()))
            << Qt::endl;
        return UsageError;
    }
    // Help and version are handled before the required-option checks, so they work without
    // --banco, --empresa or --usuario.
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << "quintrel-monitor " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }

    MonitorOptions options;
    options.banco = parser.value(QStringLiteral("banco"));
    options.empresa = parser.value(QStringLiteral("empresa"));
    options.usuario = parser.value(QStringLiteral("usuario"));
    QString error;
    // Only the first problem found is reported: required options, then stray positional arguments,
    // then the counts in order, then the partition. The partition is read only when every count
    // was accepted and --particao is set. Without --particao, options.particao keeps its default.
    if (options.banco.isEmpty() || options.empresa.isEmpty() || options.usuario.isEmpty())
        error = QStringLiteral("informe --banco, --empresa e --usuario");
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().constFirst());
    else if (readCount(parser, QStringLiteral("ciclos"), 1, options.ciclos, error)
             && readCount(parser, QStringLiteral("limite-segundos"), 1, options.limiteSegundos, error)
             && readCount(parser, QStringLiteral("pausa-ms"), 0, options.pausaMs, error)
             && parser.isSet(QStringLiteral("particao"))) {
        // Particao::ler gives nullopt for text it cannot read, and the message then states the
        // expected K/N form.
        const std::optional<Particao> particao = Particao::ler(parser.value(QStringLiteral("particao")));
        if (particao)
            options.particao = *particao;
        else
            error = QStringLiteral("valor inválido para --particao: %1 (use K/N, com 0 <= K < N)")
                        .arg(parser.value(QStringLiteral("particao")));
    }
    // error is still empty only when every check passed. A failed readCount has already written
    // its own message here.
    if (!error.isEmpty()) {
        err << "quintrel-monitor: " << error << Qt::endl;
        return UsageError;
    }
    // The password is read only after the options are valid, so a usage error never stops to ask
    // for it on the terminal.
    options.senha = readErpPassword();
    // An empty password ends with status 1, not UsageError, since the command line itself was
    // valid.
    if (options.senha.isEmpty()) {
        err << "Informe uma senha!" << Qt::endl;
        return 1;
    }
    // runMonitor's result becomes the process exit status.
    return runMonitor(options, out, err);
}
