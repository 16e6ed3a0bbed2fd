#pragma once

#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <memory>
#include <string_view>

// Where a command writes its result: standard output, or the file of
// --saida, which is written whole or not at all (it appears, replacing any
// file of that name, on concluir(); an error before that leaves the old one).
class SaidaComando {
public:
    // An empty name or "-" is standard output.
    SaidaComando(std::FILE* padrao, const QString& arquivo);

    // Throws Error when it cannot write.
    void escrever(std::string_view bytes);
    void concluir();

private:
    [[noreturn]] void falhar() const;

    std::FILE* fPadrao;
    std::unique_ptr<QSaveFile> fArquivo;
};
