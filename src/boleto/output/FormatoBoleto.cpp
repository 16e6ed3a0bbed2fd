#include "boleto/output/FormatoBoleto.h"

#include "common/Digitos.h"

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
    char16_t texto[10];
    char16_t* p = DigitosAntes(std::end(texto), std::uint64_t(ano), 4);
    *--p = u'/';
    p = DigitosAntes(p, std::uint64_t(mes), 2);
    *--p = u'/';
    p = DigitosAntes(p, std::uint64_t(dia), 2);
    return QString(reinterpret_cast<const QChar*>(p), std::size(texto));
}

QString DigitosDataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}
