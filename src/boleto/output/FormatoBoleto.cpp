#include "boleto/output/FormatoBoleto.h"

QString FormatarValor(Money valor)
{
    return valor.toBrazilianString();
}

QString FormatarValorReais(Money valor)
{
    return QStringLiteral("R$ ") + FormatarValor(valor);
}

QString FormatarData(TDateTime data)
{
    if (data == 0)
        return {};
    return DayCount::toDate(data).toString(QStringLiteral("dd/MM/yyyy"));
}

QString DigitosDataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}
