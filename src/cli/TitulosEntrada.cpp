/*
 * Reads a subcommand's JSON input from a file or standard input and turns it into titles. It also
 * strips options out of a raw argument list for subcommands that parse arguments by hand.
 */
#include "cli/TitulosEntrada.h"

#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QFile>
#include <QJsonArray>

QJsonDocument LerDocumentoEntrada(const QString& arquivo)
{
    QFile entrada;
    const bool padrao = arquivo.isEmpty() || arquivo == u"-";
    // Standard input is wrapped by QFile without reopening it; a named file is opened by path.
    const bool aberto = padrao ? entrada.open(stdin, QIODevice::ReadOnly)
                               : (entrada.setFileName(arquivo), entrada.open(QIODevice::ReadOnly));
    if (!aberto)
        throw Error(QStringLiteral("não foi possível ler %1: %2")
                        .arg(padrao ? QStringLiteral("a entrada") : arquivo, entrada.errorString()));
    return LerDocumentoJson(entrada.readAll());
}

std::vector<std::unique_ptr<TboTitulo>> LerTitulosEntrada(const QString& arquivo)
{
    const QJsonDocument documento = LerDocumentoEntrada(arquivo);
    // A single object becomes a one-item array, so both shapes go through the same loop.
    const QJsonArray lista = documento.isArray() ? documento.array() : QJsonArray{documento.object()};
    std::vector<std::unique_ptr<TboTitulo>> titulos;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        auto titulo = std::make_unique<TboTitulo>();
        try {
            LerTituloJson(lista[i], *titulo);
        } catch (const Error& e) {
            // Positions count from 1: an error in lista[2] reads "título 3: ...".
            throw Error(QStringLiteral("título %1: %2").arg(i + 1).arg(e.message()));
        }
        titulos.push_back(std::move(titulo));
    }
    return titulos;
}

QString TirarOpcao(QStringList& argumentos, const QString& nome, const QString& padrao)
{
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        // Only the first occurrence is taken; later ones stay in the list.
        if (argumentos[i].startsWith(nome + u'=')) {
            const QString valor = argumentos[i].mid(nome.size() + 1);
            argumentos.removeAt(i);
            return valor;
        }
        if (argumentos[i] == nome) {
            // The next word is the value even when it starts with a dash.
            if (i + 1 >= argumentos.size())
                throw Error(QStringLiteral("a opção %1 precisa de um valor").arg(nome));
            const QString valor = argumentos[i + 1];
            argumentos.remove(i, 2);
            return valor;
        }
    }
    return padrao;
}

bool TirarChave(QStringList& argumentos, const QString& nome)
{
    // Every occurrence is removed.
    return argumentos.removeAll(nome) > 0;
}
