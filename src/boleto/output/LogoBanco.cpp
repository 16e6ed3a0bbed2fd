/*
 * Draws a bank logo with QPainter: a rounded frame holding the bank code in white on a black
 * block, and beside it a short upper-case bank name taken from the bank's registered rules.
 */
#include "boleto/output/LogoBanco.h"

#include "boleto/BancoRegras.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>

// Returns an empty string when the code is not registered or has no name getter. Example: "Banco
// Exemplo S.A." is simplified, loses "Banco " and " S.A.", and comes back as "EXEMPLO"; any text
// after an S/A mark is dropped too.
QString NomeCurtoBanco(QStringView codigo)
{
    const TboBancoRegras* regras = RegistroBancos::localizarCodigo(codigo);
    if (!regras || !regras->GetNomeBanco)
        return {};
    QString nome = regras->GetNomeBanco().simplified();
    static const QRegularExpression prefixo(QStringLiteral("^(banco|bco)\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sufixo(QStringLiteral("\\s+(s\\.?\\s?a\\.?|s/a)(\\s.*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    nome.remove(prefixo);
    nome.remove(sufixo);
    return nome.toUpper();
}

void DesenharLogoBanco(QPainter& painter, const QRectF& lugar, QStringView codigo)
{
    painter.save();
    const QRectF caixa = lugar.adjusted(2, 2, -2, -2);
    QPen moldura(Qt::black, 1.2);
    painter.setPen(moldura);
    painter.setBrush(Qt::NoBrush);
    // "*" is the code the forms give the general logo, and it gets only the frame.
    if (codigo == u"*") {
        painter.drawRoundedRect(caixa, 3, 3);
        painter.restore();
        return;
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(caixa, 3, 3);

    // The block is 1.35 times as wide as it is high. For a place 31 high, the box is 27 high, the
    // block about 36 wide, the code drawn 13 high and the name 9 high, elided on the right to fit.
    const QRectF bloco(caixa.left(), caixa.top(), caixa.height() * 1.35, caixa.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(bloco, 3, 3);

    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    fonte.setPixelSize(static_cast<int>(caixa.height() * 0.5));
    painter.setFont(fonte);
    painter.setPen(Qt::white);
    painter.drawText(bloco, Qt::AlignCenter, codigo.toString());

    const QRectF areaNome = caixa.adjusted(bloco.width() + 3, 0, -2, 0);
    const QString nome = NomeCurtoBanco(codigo);
    fonte.setPixelSize(static_cast<int>(caixa.height() * 0.36));
    painter.setFont(fonte);
    painter.setPen(Qt::black);
    const QString cabe = painter.fontMetrics().elidedText(nome, Qt::ElideRight,
                                                          static_cast<int>(areaNome.width()));
    painter.drawText(areaNome, Qt::AlignVCenter | Qt::AlignLeft, cabe);
    painter.restore();
}
