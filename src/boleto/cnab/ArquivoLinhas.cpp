#include "boleto/cnab/ArquivoLinhas.h"

#include "common/Errors.h"

#include <QFile>
#include <QSaveFile>

namespace {

QByteArray codificar(const QStringList& linhas) {
    qsizetype tamanho = 0;
    for (const QString& linha : linhas)
        tamanho += linha.size() + 2;
    QByteArray bytes(tamanho, Qt::Uninitialized);
    char* saida = bytes.data();
    for (const QString& linha : linhas) {
        for (QChar c : linha) {
            const char16_t u = c.unicode();
            *saida++ = u < 256 ? static_cast<char>(u) : '?';
        }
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
