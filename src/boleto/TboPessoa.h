#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/TboContaBancaria.h"
#include "boleto/TboEndereco.h"
#include "boleto/SobDemanda.h"

#include <QString>

// A person or company: payer, guarantor, or the base of the beneficiary.
// It owns its address and account for its whole life.
class TboPessoa {
public:
    TboPessoa();
    virtual ~TboPessoa();
    TboPessoa(const TboPessoa&) = delete;
    TboPessoa& operator=(const TboPessoa&) = delete;

    TTipoInscricao TipoInscricao() const { return fTipoInscricao; }
    void setTipoInscricao(TTipoInscricao AValue) { fTipoInscricao = AValue; }
    const QString& NumeroCPFCGC() const { return fNumeroCPFCGC; }
    void setNumeroCPFCGC(const QString& AValue) { fNumeroCPFCGC = AValue; }
    const QString& Nome() const { return fNome; }
    void setNome(const QString& AValue) { fNome = AValue; }
    const QString& EnderecoCedente() const { return fEnderecoCedente; }
    void setEnderecoCedente(const QString& AValue) { fEnderecoCedente = AValue; }
    const QString& RazaoSocial() const { return fRazaoSocial; }
    void setRazaoSocial(const QString& AValue) { fRazaoSocial = AValue; }
    TboEndereco& Endereco() { return fEndereco; }
    const TboEndereco& Endereco() const { return fEndereco; }
    TboContaBancaria& ContaBancaria() { return fContaBancaria.get(); }
    const TboContaBancaria& ContaBancaria() const { return fContaBancaria.get(); }

    // Copies the values into this object's own address and account.
    virtual void Assign(const TboPessoa& ASource);

private:
    TTipoInscricao fTipoInscricao = tiPessoaFisica;
    QString fNumeroCPFCGC;
    QString fNome;
    QString fRazaoSocial;
    TboEndereco fEndereco;
    SobDemanda<TboContaBancaria> fContaBancaria;
    QString fEnderecoCedente;
};
