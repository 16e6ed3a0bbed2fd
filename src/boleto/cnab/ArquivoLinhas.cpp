#include "boleto/cnab/ArquivoLinhas.h"

#include "common/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace {

QByteArray codificar(const QStringList& linhas) {
    qsizetype tamanho = 0;
    for (const QString& linha : linhas)
        tamanho += linha.size() + 2;
    QByteArray bytes(tamanho, Qt::Uninitialized);
    char* saida = bytes.data();
    for (const QString& linha : linhas) {
        // Qt's own Latin-1 conversion (also "?" for any other character) is
        // vectorised, which a loop per character here is not.
        const QByteArray latin1 = linha.toLatin1();
        saida = std::copy_n(latin1.constData(), latin1.size(), saida);
        *saida++ = '\r';
        *saida++ = '\n';
    }
    return bytes;
}

} // namespace

void GravarLinhas(const QString& caminho, const QStringList& linhas) {
    const QByteArray bytes = codificar(linhas);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() ||
        !arquivo.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho));
}

QStringList SepararLinhas(QByteArrayView conteudo) {
    const char* const fim = conteudo.data() + conteudo.size();
    // The next CR and the next LF, each found with memchr and kept until
    // passed: a scan per character is the slow part of reading a big file.
    const auto proximo = [fim](const char* de, char c) {
        const void* achado = std::memchr(de, c, static_cast<std::size_t>(fim - de));
        return achado ? static_cast<const char*>(achado) : fim;
    };
    QStringList linhas;
    if (conteudo.isEmpty())
        return linhas;
    const char* inicio = conteudo.data();
    const char* cr = proximo(inicio, '\r');
    const char* lf = proximo(inicio, '\n');
    while (inicio < fim) {
        if (cr < inicio)
            cr = proximo(inicio, '\r');
        if (lf < inicio)
            lf = proximo(inicio, '\n');
        const char* quebra = std::min(cr, lf);
        linhas.append(QString::fromLatin1(inicio, quebra - inicio));
        if (quebra == cr && quebra + 1 == lf)
            ++quebra;
        inicio = quebra + 1;
    }
    return linhas;
}

QStringList LerLinhas(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(caminho));
    return SepararLinhas(arquivo.readAll());
}
