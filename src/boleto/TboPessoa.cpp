/*
 * Copies a person's plain fields and fills its own address and account in place, never replacing
 * those objects.
 */
#include "boleto/TboPessoa.h"

TboPessoa::TboPessoa() = default;

TboPessoa::~TboPessoa() = default;

void TboPessoa::Assign(const TboPessoa& ASource) {
    fTipoInscricao = ASource.fTipoInscricao;
    fNumeroCPFCGC = ASource.fNumeroCPFCGC;
    fNome = ASource.fNome;
    fEnderecoCedente = ASource.fEnderecoCedente;
    fRazaoSocial = ASource.fRazaoSocial;
    fEndereco.Assign(ASource.fEndereco);
    fContaBancaria.assign(ASource.fContaBancaria);
}
