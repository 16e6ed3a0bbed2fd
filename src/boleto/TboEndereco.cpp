/*
 * Copies all eight fields directly, so the source's two- and eight-character limits still hold in
 * the copy.
 */
#include "boleto/TboEndereco.h"

void TboEndereco::Assign(const TboEndereco& ASource) {
    fRua = ASource.fRua;
    fNumero = ASource.fNumero;
    fComplemento = ASource.fComplemento;
    fBairro = ASource.fBairro;
    fCidade = ASource.fCidade;
    fEMail = ASource.fEMail;
    fEstado = ASource.fEstado;
    fCEP = ASource.fCEP;
}
