/*
 * Sends command output either to the standard stream or through a QSaveFile, turning any failed
 * write, commit or flush into an Error.
 */
#include "cli/SaidaComando.h"

#include "common/Errors.h"

SaidaComando::SaidaComando(std::FILE* padrao, const QString& arquivo) : fPadrao(padrao) {
    if (arquivo.isEmpty() || arquivo == u"-")
        return;
    fArquivo = std::make_unique<QSaveFile>(arquivo);
    if (!fArquivo->open(QIODevice::WriteOnly))
        falhar();
}

void SaidaComando::falhar() const {
    if (!fArquivo)
        throw Error(QStringLiteral("não foi possível escrever na saída padrão"));
    throw Error(QStringLiteral("não foi possível gravar %1: %2")
                    .arg(fArquivo->fileName(), fArquivo->errorString()));
}

void SaidaComando::escrever(std::string_view bytes) {
    // Nothing to write is never a failure.
    if (bytes.empty())
        return;
    const bool escrito =
        fArquivo ? fArquivo->write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
                 : std::fwrite(bytes.data(), 1, bytes.size(), fPadrao) == bytes.size();
    if (!escrito)
        falhar();
}

void SaidaComando::concluir() {
    // commit() puts the file in place only now; for standard output, the flush reports write
    // errors still buffered.
    if (fArquivo ? !fArquivo->commit() : std::fflush(fPadrao) != 0)
        falhar();
}
