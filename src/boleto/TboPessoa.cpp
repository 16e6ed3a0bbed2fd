#include "boleto/TboPessoa.h"

TboPessoa::TboPessoa()
    : fEndereco(std::make_unique<TboEndereco>()),
      fContaBancaria(std::make_unique<TboContaBancaria>()) {}

TboPessoa::~TboPessoa() = default;

void TboPessoa::Assign(const TboPessoa& ASource) {
    fTipoInscricao = ASource.fTipoInscricao;
    fNumeroCPFCGC = ASource.fNumeroCPFCGC;
    fNome = ASource.fNome;
    fEnderecoCedente = ASource.fEnderecoCedente;
    fRazaoSocial = ASource.fRazaoSocial;
    fEndereco->Assign(*ASource.fEndereco);
    fContaBancaria->Assign(*ASource.fContaBancaria);
}
