/*
 * Reads a command's input, either a named file or standard input, and turns each failure to open,
 * read, seek or copy into an ErroDeEntrada that names the input. On a pipe, marcar opens a
 * temporary copy that ler fills with each block read afterwards; voltarAMarca rewinds that copy,
 * and ler serves it back before returning to the pipe. On a file, the mark is just an offset to
 * seek to again.
 */
#include "cli/EntradaBytes.h"

#include <cstdio>

EntradaBytes::EntradaBytes(const QString& arquivo) {
    const bool padrao = arquivo.isEmpty() || arquivo == u"-";
    fNome = padrao ? QStringLiteral("a entrada") : arquivo;
    const bool aberto = padrao ? fEntrada.open(stdin, QIODevice::ReadOnly)
                               : (fEntrada.setFileName(arquivo), fEntrada.open(QIODevice::ReadOnly));
    if (!aberto)
        falhar(fEntrada.errorString());
}

void EntradaBytes::falhar(const QString& motivo) const {
    throw ErroDeEntrada(QStringLiteral("não foi possível ler %1: %2").arg(fNome, motivo));
}

qsizetype EntradaBytes::ler(char* destino, qsizetype tamanho) {
    if (fLendoCopia) {
        const qint64 lidos = fCopia->read(destino, tamanho);
        if (lidos < 0)
            falhar(fCopia->errorString());
        if (lidos > 0)
            return static_cast<qsizetype>(lidos);
        // The copy is used up: the pipe goes on where it was left.
        fLendoCopia = false;
        // Dropping the copy here means going back to the mark a second time needs a new marcar
        // first.
        fCopia.reset();
    }
    const qint64 lidos = fEntrada.read(destino, tamanho);
    if (lidos < 0)
        falhar(fEntrada.errorString());
    if (fCopia && fCopia->write(destino, lidos) != lidos)
        falhar(fCopia->errorString());
    fPosicao += lidos;
    return static_cast<qsizetype>(lidos);
}

void EntradaBytes::marcar() {
    fMarca = fPosicao;
    if (!fEntrada.isSequential())
        return;
    fCopia = std::make_unique<QTemporaryFile>();
    if (!fCopia->open())
        falhar(fCopia->errorString());
}

void EntradaBytes::voltarAMarca() {
    if (!fEntrada.isSequential()) {
        if (!fEntrada.seek(fMarca))
            falhar(fEntrada.errorString());
        fPosicao = fMarca;
        return;
    }
    // A copy exists only after marcar on a pipe, so going back without a mark fails.
    if (!fCopia || !fCopia->seek(0))
        falhar(fCopia ? fCopia->errorString() : QString());
    fLendoCopia = true;
}
