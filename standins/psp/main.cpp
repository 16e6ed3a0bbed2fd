// The stand-in PSP as a program, for the demo and for trying the client by
// hand. Client credentials come from the environment, never the command line.

#include "StandinPki.h"
#include "StandinPsp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Set only by the signal handler and read by the polling loop; volatile sig_atomic_t is the type a
// handler may portably write.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintrel-psp-standin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "PSP de teste (API Pix sobre HTTPS em 127.0.0.1). Credenciais do cliente nas variaveis "
        "QUINTREL_PSP_CLIENT_ID e QUINTREL_PSP_CLIENT_SECRET."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("porta"), QStringLiteral("Porta (0: qualquer livre)."), QStringLiteral("n"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("pasta"),
                      QStringLiteral("Pasta dos certificados; criados (AC de teste) quando faltam."),
                      QStringLiteral("pasta")});
    parser.addOption({QStringLiteral("dados"), QStringLiteral("Arquivo JSON das cobranças."), QStringLiteral("arquivo")});
    parser.addOption({QStringLiteral("producao"), QStringLiteral("Exige certificado do cliente.")});
    parser.process(app);

    const QByteArray clientId = qgetenv("QUINTREL_PSP_CLIENT_ID");
    const QByteArray clientSecret = qgetenv("QUINTREL_PSP_CLIENT_SECRET");
    QTextStream err(stderr);
    // Exit code 2 means missing configuration, 1 a failed start, and 0 a stop by signal.
    if (clientId.isEmpty() || clientSecret.isEmpty()) {
        err << "Defina QUINTREL_PSP_CLIENT_ID e QUINTREL_PSP_CLIENT_SECRET.\n";
        return 2;
    }
    // Without --pasta a fixed folder under the system temp directory is used, so later runs reuse
    // the certificates made by the first.
    const QString folder = parser.isSet(QStringLiteral("pasta"))
                               ? parser.value(QStringLiteral("pasta"))
                               : QDir::temp().filePath(QStringLiteral("quintrel-psp-standin"));
    StandinPki pki;
    // The presence of server.pem alone decides reuse; the other five paths are taken from the same
    // folder without being checked.
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("server.pem")))) {
        const QDir dir(folder);
        pki = StandinPki{dir.filePath(QStringLiteral("ca.pem")),     dir.filePath(QStringLiteral("ca.key")),
                         dir.filePath(QStringLiteral("server.pem")), dir.filePath(QStringLiteral("server.key")),
                         dir.filePath(QStringLiteral("client.pem")), dir.filePath(QStringLiteral("client.key"))};
    } else {
        pki = StandinPki::create(folder);
    }

    StandinPspConfig config =
        StandinPspConfig::withPki(pki, clientId, clientSecret, parser.isSet(QStringLiteral("producao")));
    // toInt gives 0 for a non-number, which the option describes as any free port.
    config.port = parser.value(QStringLiteral("porta")).toInt();
    config.dataFile = parser.value(QStringLiteral("dados"));

    StandinPsp psp(config);
    if (!psp.start()) {
        err << "Nao foi possivel iniciar o PSP de teste.\n";
        return 1;
    }
    QTextStream out(stdout);
    // baseUrl goes out first on its own line and is flushed, so a process reading stdout gets it
    // before this one starts waiting.
    out << psp.baseUrl() << "\n"
        << "certificados: " << QDir(folder).absolutePath() << "\n";
    out.flush();
    // The handlers are installed only after start succeeds. The loop polls every 200 ms instead of
    // running the Qt event loop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    psp.stop();
    return 0;
}
