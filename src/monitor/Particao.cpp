/*
 * Parses a "K/N" partition and keeps only the resources whose integration id falls in it.
 */
#include "monitor/Particao.h"

#include "erp/ErpValues.h"

#include <QRegularExpression>

std::optional<Particao> Particao::ler(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,9})/(\\d{1,9})$"));
    const QRegularExpressionMatch partes = forma.match(texto.trimmed());
    if (!partes.hasMatch())
        return std::nullopt;
    const Particao p{partes.captured(1).toLongLong(), partes.captured(2).toLongLong()};
    // "2/3" passes, while "3/3" and "0/0" fail here; the nine-digit limit has already kept both
    // numbers small.
    if (p.n < 1 || p.k >= p.n)
        return std::nullopt;
    return p;
}

bool Particao::serve(const TCnpj& recurso) const
{
    const qint64 id = ErpValue::toInteger(recurso.IdIntegracaoRecurso());
    // Adding n keeps negative ids in range: an id of -4 with n of 3 gives -1, then 2.
    return ((id % n) + n) % n == k;
}

TCnpjs Particao::filtrar(const TCnpjs& recursos) const
{
    TCnpjs deste;
    for (const auto& recurso : recursos.items()) {
        if (serve(*recurso))
            deste.AdicionarCNPJ(recurso);
    }
    return deste;
}
