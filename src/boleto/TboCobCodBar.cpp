/*
 * Turns the stored barcode digits into a line of dotted, spaced digit groups and into a
 * black-and-white bar image. Imagem draws from Define2de5's element pattern, in which '1' is a
 * wide element and '0' a narrow one, alternating bar and space. LinhaDigitavel builds its three
 * checked fields with acrescentarCampo.
 */
#include "boleto/TboCobCodBar.h"

#include "boleto/Formatar.h"
#include "boleto/Modulos.h"

#include <QColor>

namespace {

constexpr const char* kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                      "10100", "01100", "00011", "10010", "01010"};
constexpr int kAltura = 50;

// One field of the line: the digits followed by their modulus-10 digit.
void acrescentarCampo(QString& linha, QStringView a, QStringView b, qsizetype corte) {
    char16_t digitos[24];
    qsizetype n = 0;
    for (QStringView parte : {a, b})
        for (QChar c : parte)
            digitos[n++] = c.unicode();
    // Example: "0019" and "12345" join into nine digits, gain their modulus-10 digit d and, cut at
    // 5, give "00191.2345d".
    digitos[n] = static_cast<char16_t>(u'0' + Modulo10Digito(QStringView(digitos, n)));
    ++n;
    const QStringView campo(digitos, n);
    linha += CopiarView(campo, 1, corte);
    linha += u'.';
    linha += CopiarView(campo, corte + 1, n);
}

} // namespace

QString TboCobCodBar::LinhaDigitavel() const {
    const QStringView codigo = fCodigo;
    QString linha;
    linha.reserve(54);
    // The fields take barcode characters 1-4 with 20-24, then 25-34, then 35-44. The check digit
    // at 5 and characters 6-19 follow without a check digit of their own.
    acrescentarCampo(linha, CopiarView(codigo, 1, 4), CopiarView(codigo, 20, 5), 5);
    linha += u' ';
    acrescentarCampo(linha, CopiarView(codigo, 25, 10), {}, 5);
    linha += u' ';
    acrescentarCampo(linha, CopiarView(codigo, 35, 10), {}, 5);
    linha += u' ';
    linha += CopiarView(codigo, 5, 1);
    linha += u' ';
    linha += CopiarView(codigo, 6, 14);
    return linha;
}

QString TboCobCodBar::Define2de5() const {
    const QString erro = QStringLiteral("Erro");
    for (QChar c : fCodigo) {
        if (c < u'0' || c > u'9')
            return erro;
    }
    // An odd count gets a leading zero, so the digits pair up.
    const QString digitos = fCodigo.size() % 2 ? u'0' + fCodigo : fCodigo;
    QString padrao;
    padrao.reserve(digitos.size() * 5 + 7);
    padrao += u"0000";
    // Each pair interleaves five elements, with the first digit's elements becoming bars and the
    // second digit's becoming spaces.
    for (qsizetype i = 0; i + 1 < digitos.size(); i += 2) {
        const char* barras = kPadroes[digitos[i].unicode() - u'0'];
        const char* espacos = kPadroes[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            padrao += QLatin1Char(barras[k]);
            padrao += QLatin1Char(espacos[k]);
        }
    }
    padrao += u"100";
    return padrao;
}

QImage TboCobCodBar::Imagem() const {
    const QString padrao = Define2de5();
    // A non-digit anywhere in the code gives the null image.
    if (padrao == u"Erro")
        return {};
    int largura = 0;
    for (QChar elemento : padrao)
        largura += elemento == u'1' ? 3 : 1;
    QImage imagem(largura, kAltura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    const QRgb preto = qRgb(0, 0, 0);
    int x = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const int espessura = padrao[i] == u'1' ? 3 : 1;
        // Elements alternate bar and space, starting with a bar.
        if (i % 2 == 0) {
            for (int y = 0; y < kAltura; ++y) {
                auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
                for (int k = 0; k < espessura; ++k)
                    linha[x + k] = preto;
            }
        }
        x += espessura;
    }
    return imagem;
}
