/*
 * Keeps a bank's code in the three-digit form of the bank rules and derives its check digit and
 * display name from it.
 */
#include "boleto/TboBanco.h"

#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"

void TboBanco::setCodigo(const QString& AValue) {
    QString codigo = CodigoRegrasBanco(AValue);
    // "000" is stored empty, so Digito returns empty for it.
    if (codigo == u"000")
        codigo.clear();
    fCodigo = codigo;
}

QString TboBanco::Digito() const {
    if (fCodigo.isEmpty())
        return {};
    return Modulo11(fCodigo, 9, false);
}

QString TboBanco::Nome() const {
    const auto GetNomeBanco = OperacaoBanco(CodigoRegrasBanco(fCodigo),
                                            &TboBancoRegras::GetNomeBanco, kMensagensNomeBanco);
    return GetNomeBanco();
}

void TboBanco::Assign(const TboBanco& ASource) {
    // The source's code is already in its stored form.
    fCodigo = ASource.fCodigo;
}
