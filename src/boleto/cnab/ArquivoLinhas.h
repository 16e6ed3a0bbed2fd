#pragma once

#include <QString>
#include <QStringList>

// Bank files are lists of lines: stored 8-bit (Latin-1), every line ending
// in CR LF, the last one included.

// Writes the lines to `caminho` whole or not at all: an existing file stays
// as it was when writing fails. Throws Error.
void GravarLinhas(const QString& caminho, const QStringList& linhas);

// The lines of a file. CR, LF and CR LF each end a line, and a final line
// end adds no empty line. Throws Error when the file cannot be read.
QStringList LerLinhas(const QString& caminho);

// The same split of bytes already in memory.
QStringList SepararLinhas(QByteArrayView conteudo);
