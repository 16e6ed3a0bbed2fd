/*
 * Copies one bank account into another. Assign fills the target field by field, and the bank goes
 * through TboBanco::Assign into the target's own bank object rather than being replaced, so
 * references taken from Banco() stay valid.
 */
#include "boleto/TboContaBancaria.h"

TboContaBancaria::TboContaBancaria() = default;

TboContaBancaria::~TboContaBancaria() = default;

void TboContaBancaria::Assign(const TboContaBancaria& ASource) {
    fBanco.Assign(ASource.fBanco);
    fCodigoAgencia = ASource.fCodigoAgencia;
    fDigitoAgencia = ASource.fDigitoAgencia;
    fPostoAgencia = ASource.fPostoAgencia;
    fNumeroConta = ASource.fNumeroConta;
    fDigitoConta = ASource.fDigitoConta;
    fNomeCliente = ASource.fNomeCliente;
    fTipoConta = ASource.fTipoConta;
    fUsoBanco = ASource.fUsoBanco;
    fTipoContrato = ASource.fTipoContrato;
    fNumeroContrato = ASource.fNumeroContrato;
    fDigitoContrato = ASource.fDigitoContrato;
}
