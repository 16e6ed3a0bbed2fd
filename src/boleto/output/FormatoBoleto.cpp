#include "boleto/output/FormatoBoleto.h"

#include <QDate>

#include <iterator>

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
    const QDate d = DayCount::toDate(data);
    int ano = 0;
    int mes = 0;
    int dia = 0;
    d.getDate(&ano, &mes, &dia);
    // Qt's "dd/MM/yyyy" goes through the locale's machinery, several times
    // slower than the digits written here; odd years are left to it.
    if (!d.isValid() || ano < 1 || ano > 9999)
        return d.toString(u"dd/MM/yyyy");
    const auto digito = [](int n) { return char16_t(u'0' + n % 10); };
    const char16_t texto[] = {digito(dia / 10), digito(dia),       u'/',
                              digito(mes / 10), digito(mes),       u'/',
                              digito(ano / 1000), digito(ano / 100), digito(ano / 10),
                              digito(ano)};
    return QString(reinterpret_cast<const QChar*>(texto), std::size(texto));
}

QString DigitosDataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}
