#pragma once

#include "boleto/cnab/FluxoCnab.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

// Bank files are lists of lines: stored 8-bit (Latin-1), every line ending
// in CR LF, the last one included. CR, LF and CR LF each end a line when
// reading, and a final line end adds no empty line.

// The lines of a file, read in blocks. Throws Error when the file cannot be
// opened or read.
class LinhasDoArquivo final : public FonteLinhas {
public:
    explicit LinhasDoArquivo(const QString& caminho);
    bool proxima(QString& linha) override;

private:
    bool lerBloco();

    QFile fArquivo;
    QString fCaminho;
    QByteArray fBloco;
    qsizetype fPosicao = 0;
    // A CR ended the previous line: an LF right after it belongs to it.
    bool fDepoisDeCr = false;
};

// Records written to a file as they come. The file is written whole or not
// at all: it appears, replacing any file of that name, only on concluir();
// an error or a writer that stops before that leaves an existing file as it
// was. Nothing is opened before the first record. Throws Error when it
// cannot write.
class RegistrosNoArquivo final : public DestinoRegistros {
public:
    explicit RegistrosNoArquivo(const QString& caminho);
    void gravar(const QString& registro) override;
    void concluir();

private:
    void abrir();
    void descarregar();
    [[noreturn]] void falhar() const;

    QSaveFile fArquivo;
    QByteArray fPendente;
};

// Writes the lines to `caminho` whole or not at all. Throws Error.
void GravarLinhas(const QString& caminho, const QStringList& linhas);

// The lines of a file. Throws Error when the file cannot be read.
QStringList LerLinhas(const QString& caminho);

// The same split of bytes already in memory.
QStringList SepararLinhas(QByteArrayView conteudo);
