/*
 * Declares the beneficiary as a TboPessoa with its codes at the bank. Every accessor stores and
 * returns its value unchanged, with no check or conversion. Assign overrides the person's copy to
 * add the codes when the source is also a beneficiary.
 */
#pragma once

#include "boleto/TboPessoa.h"

#include <QString>

// The beneficiary who issues the title.
class TboCedente : public TboPessoa {
public:
    // Setters accept any text, including empty, so callers must enforce formats and lengths.
    const QString& CodigoConvenio() const { return fCodigoConvenio; }
    void setCodigoConvenio(const QString& AValue) { fCodigoConvenio = AValue; }
    const QString& IdentificacaoEmpresa() const { return fIdentificacaoEmpresa; }
    void setIdentificacaoEmpresa(const QString& AValue) { fIdentificacaoEmpresa = AValue; }
    const QString& CodigoEmpresaBanco() const { return fCodigoEmpresaBanco; }
    void setCodigoEmpresaBanco(const QString& AValue) { fCodigoEmpresaBanco = AValue; }
    const QString& CodigoCedente() const { return fCodigoCedente; }
    void setCodigoCedente(const QString& AValue) { fCodigoCedente = AValue; }
    const QString& DigitoCodigoCedente() const { return fDigitoCodigoCedente; }
    void setDigitoCodigoCedente(const QString& AValue) { fDigitoCodigoCedente = AValue; }
    const QString& LinhaDigitavelRecibPagador() const { return fLinhaDigitavelRecibPagador; }
    void setLinhaDigitavelRecibPagador(const QString& AValue) {
        fLinhaDigitavelRecibPagador = AValue;
    }
    bool Cedente7posicoes() const { return fCedente7posicoes; }
    void setCedente7posicoes(bool AValue) { fCedente7posicoes = AValue; }

    // From another beneficiary also its codes at the bank, except the
    // company identification and company code.
    void Assign(const TboPessoa& ASource) override;

private:
    QString fCodigoConvenio;
    QString fIdentificacaoEmpresa;
    QString fCodigoEmpresaBanco;
    QString fCodigoCedente;
    QString fDigitoCodigoCedente;
    QString fLinhaDigitavelRecibPagador;
    // Off until set, and copied by Assign along with the other codes.
    bool fCedente7posicoes = false;
};
