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

void SaidaComando::escrever(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    const bool escrito =
        fArquivo ? fArquivo->write(bytes.data(), bytes.size()) == bytes.size()
                 : std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), fPadrao) == std::size_t(bytes.size());
    if (!escrito)
        falhar();
}

void SaidaComando::concluir() {
    if (fArquivo ? !fArquivo->commit() : std::fflush(fPadrao) != 0)
        falhar();
}
