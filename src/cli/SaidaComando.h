#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <memory>

// Where a command writes its result: standard output, or the file of
// --saida, which is written whole or not at all (it appears, replacing any
// file of that name, on concluir(); an error before that leaves the old one).
class SaidaComando {
public:
    // An empty name or "-" is standard output.
    SaidaComando(std::FILE* padrao, const QString& arquivo);

    // Throws Error when it cannot write.
    void escrever(QByteArrayView bytes);
    void concluir();

private:
    [[noreturn]] void falhar() const;

    std::FILE* fPadrao;
    std::unique_ptr<QSaveFile> fArquivo;
};
