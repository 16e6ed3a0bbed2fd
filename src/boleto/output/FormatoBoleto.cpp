#include "boleto/output/FormatoBoleto.h"

QString FormatarValor(Money valor)
{
    const QString texto = valor.toString(2);
    const bool negativo = texto.startsWith(u'-');
    const qsizetype ponto = texto.indexOf(u'.');
    const QString inteiro = texto.mid(negativo ? 1 : 0, ponto - (negativo ? 1 : 0));
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += u'.';
        agrupado += inteiro[i];
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + u',' + texto.mid(ponto + 1);
}

QString FormatarValorReais(Money valor)
{
    return QStringLiteral("R$ ") + FormatarValor(valor);
}

QString FormatarData(TDateTime data)
{
    return DayCount::toDate(data).toString(QStringLiteral("dd/MM/yyyy"));
}

QString DigitosDataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("ddMMyyyyHHmmss"));
}
