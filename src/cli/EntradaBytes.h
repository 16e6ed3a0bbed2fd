#pragma once

#include "common/Errors.h"

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// The input cannot be read or is not what it should be (invalid JSON).
class ErroDeEntrada : public Error {
public:
    using Error::Error;
};

// The bytes of a command's input, read in blocks: a file, or standard input
// for "-" or no name. One position can be marked and gone back to, on a pipe
// too: what a pipe gives after the mark is also kept in a temporary file,
// from which it is read again.
class EntradaBytes {
public:
    // Throws ErroDeEntrada "não foi possível ler ..." when the input cannot
    // be opened.
    explicit EntradaBytes(const QString& arquivo);

    // Up to `tamanho` bytes into `destino`; 0 at the end. Throws
    // ErroDeEntrada when the input cannot be read.
    qsizetype ler(char* destino, qsizetype tamanho);

    void marcar();
    void voltarAMarca();

private:
    [[noreturn]] void falhar(const QString& motivo) const;

    QFile fEntrada;
    QString fNome;
    qint64 fPosicao = 0;
    qint64 fMarca = -1;
    // A pipe since the mark: the copy being written, or being read back.
    std::unique_ptr<QTemporaryFile> fCopia;
    bool fLendoCopia = false;
};
