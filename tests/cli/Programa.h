#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// quintrel-boleto run as its own process, from the folder of the test data.
namespace programa {

struct Execucao {
    int status = -1;
    QByteArray saida;
    QByteArray erros;
};

inline QString dados(const QString& nome = {}) {
    return QStringLiteral(QUINTREL_CLI_DADOS "/") + nome;
}

// `sem` names environment variables the process does not get.
inline Execucao executar(const QStringList& argumentos, const QByteArray& entrada = {},
                         const QStringList& sem = {}) {
    QProcess processo;
    processo.setWorkingDirectory(dados());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString& nome : sem)
        ambiente.remove(nome);
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QUINTREL_BOLETO_BIN), argumentos);
    processo.write(entrada);
    processo.closeWriteChannel();
    processo.waitForFinished(120000);
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput(), processo.readAllStandardError()};
}

} // namespace programa
