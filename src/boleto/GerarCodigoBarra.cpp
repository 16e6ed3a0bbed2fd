/*
 * Builds a title's barcode. The value in whole cents (at most ten digits), the due-date factor and
 * the bank's free field from the bank rules are joined after the bank code and '9'. A modulus-11
 * check digit is then inserted as the fifth character. The free field also becomes the ASBACE key
 * for bank "021", and the key is cleared for any other bank.
 */
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

namespace {

// The value field holds ten digits of cents.
constexpr qint64 kMaiorCentavos = 9'999'999'999;

QString valorEmReais(Money valor) {
    return QStringLiteral("R$ ") + valor.toBrazilianString();
}

// Cents with at least ten digits; a negative value keeps its sign, which the
// check digit then refuses.
QString campoValor(qint64 centavos) {
    const QString digitos =
        QString::number(centavos < 0 ? -centavos : centavos).rightJustified(10, u'0');
    return centavos < 0 ? u'-' + digitos : digitos;
}

QString campoFator(TDateTime vencimento) {
    // No due date means "payable on presentation", which the factor 0000 says.
    if (vencimento == 0)
        return QStringLiteral("0000");
    // Left mode pads the factor with zeros to four and keeps only the last four digits of a longer
    // one.
    return Formatar(CalcularFatorVencimento(vencimento), 4, false, u'0');
}

QChar digitoVerificador(QStringView codigo43) {
    const int resto = Modulo11Resto(codigo43, 9);
    // Example: remainder 3 gives 8, and remainders 0, 1 and 10 give 1, so the digit is never 0.
    const int digito = resto == 0 || resto == 1 || resto == 10 ? 1 : 11 - resto;
    return QChar(u'0' + digito);
}

} // namespace

std::unique_ptr<TboCobCodBar> TboTitulo::GerarCodigoBarra() {
    const qint64 centavos = fValorDocumento.toCents(Rounding::HalfEven);
    if (centavos > kMaiorCentavos)
        throw Error(QStringLiteral("O valor do documento (%1) excede o maior valor que o código de "
                                   "barras comporta (%2)")
                        .arg(valorEmReais(fValorDocumento),
                             valorEmReais(Money::fromCents(kMaiorCentavos))));

    const QString banco = CodigoBancoTitulo(*this);
    const auto campoLivre =
        OperacaoBanco(banco, &TboBancoRegras::GetCampoLivreCodigoBarra, kMensagensCodigoBarra);
    const QString livre = campoLivre(*this);
    const QString codigo43 =
        banco + u'9' + campoFator(fDataVencimento) + campoValor(centavos) + livre;

    if (banco == u"021")
        fChaveASBACE = livre;
    else
        fChaveASBACE.clear();

    auto resultado = std::make_unique<TboCobCodBar>();
    QString codigo;
    codigo.reserve(codigo43.size() + 1);
    // The check digit goes between the first four characters and the rest, so the code is one
    // character longer than codigo43.
    codigo += CopiarView(codigo43, 1, 4);
    codigo += digitoVerificador(codigo43);
    codigo += CopiarView(codigo43, 5, codigo43.size());
    resultado->setCodigo(codigo);
    return resultado;
}
