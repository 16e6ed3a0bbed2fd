#pragma once

#include <QElapsedTimer>

#include <cstdio>

// The progress of a long batch on standard error, only when it is a
// terminal: files done (of how many, when known), the rate and the time
// left, rewritten in place a few times a second and erased at the end.
class Progresso {
public:
    // `total` 0: not known.
    Progresso(std::FILE* err, qint64 total);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    void avancar();

private:
    void mostrar();

    std::FILE* fErr;
    bool fTerminal;
    qint64 fTotal;
    qint64 fFeitos = 0;
    QElapsedTimer fRelogio;
    qint64 fMostradoEm = -1;
};

// Whether the stream is a terminal.
bool EhTerminal(std::FILE* arquivo);
