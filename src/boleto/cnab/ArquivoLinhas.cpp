#include "boleto/cnab/ArquivoLinhas.h"

#include "common/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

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
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype fim = conteudo.size();
    while (inicio < fim) {
        qsizetype i = inicio;
        while (i < fim && conteudo[i] != '\r' && conteudo[i] != '\n')
            ++i;
        linhas.append(QString::fromLatin1(conteudo.sliced(inicio, i - inicio)));
        if (i < fim && conteudo[i] == '\r' && i + 1 < fim && conteudo[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    return linhas;
}

QStringList LerLinhas(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(caminho));
    return SepararLinhas(arquivo.readAll());
}
