/*
 * Copies a beneficiary: the person fields always, and the bank codes only when the source is
 * itself a TboCedente; any other person leaves them unchanged.
 */
#include "boleto/TboCedente.h"

void TboCedente::Assign(const TboPessoa& ASource) {
    TboPessoa::Assign(ASource);
    const auto* cedente = dynamic_cast<const TboCedente*>(&ASource);
    if (!cedente)
        return;
    fCodigoConvenio = cedente->fCodigoConvenio;
    fCodigoCedente = cedente->fCodigoCedente;
    fDigitoCodigoCedente = cedente->fDigitoCodigoCedente;
    fLinhaDigitavelRecibPagador = cedente->fLinhaDigitavelRecibPagador;
    fCedente7posicoes = cedente->fCedente7posicoes;
}
