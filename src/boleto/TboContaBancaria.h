/*
 * Holds one bank account as text: the agency, posting point, account and contract numbers with
 * their check digits, the matching fields of a correspondent bank, and a few settings kept as
 * ints. The bank is a member object, made and destroyed with the account, so Banco() returns the
 * same object for the account's whole life and callers change it in place. Copying is disabled, so
 * Assign fills an existing account field by field instead. The setters store what they are given,
 * with no trimming or checks.
 */
#pragma once

#include "boleto/TboBanco.h"

#include <QString>

// A bank account. It owns its bank object for its whole life.
class TboContaBancaria {
public:
    TboContaBancaria();
    ~TboContaBancaria();
    // Deleted so that two accounts never share or swap a bank object; Assign is the one way to
    // take another account's values, and it copies only part of them.
    TboContaBancaria(const TboContaBancaria&) = delete;
    TboContaBancaria& operator=(const TboContaBancaria&) = delete;

    // Returns a reference to the member itself; the JSON reader fills the bank through it.
    TboBanco& Banco() { return fBanco; }
    const TboBanco& Banco() const { return fBanco; }
    const QString& CodigoAgencia() const { return fCodigoAgencia; }
    void setCodigoAgencia(const QString& AValue) { fCodigoAgencia = AValue; }
    const QString& DigitoAgencia() const { return fDigitoAgencia; }
    void setDigitoAgencia(const QString& AValue) { fDigitoAgencia = AValue; }
    const QString& PostoAgencia() const { return fPostoAgencia; }
    void setPostoAgencia(const QString& AValue) { fPostoAgencia = AValue; }
    const QString& NumeroConta() const { return fNumeroConta; }
    void setNumeroConta(const QString& AValue) { fNumeroConta = AValue; }
    const QString& DigitoConta() const { return fDigitoConta; }
    void setDigitoConta(const QString& AValue) { fDigitoConta = AValue; }
    const QString& BancoCorrespondente() const { return fBancoCorrespondente; }
    void setBancoCorrespondente(const QString& AValue) { fBancoCorrespondente = AValue; }
    const QString& CodigoAgenciaCorrespondente() const { return fCodigoAgenciaCorrespondente; }
    // The correspondent fields are plain text, separate from the account's own fields; nothing
    // here keeps the two sets in step.
    void setCodigoAgenciaCorrespondente(const QString& AValue) {
        fCodigoAgenciaCorrespondente = AValue;
    }
    const QString& DigitoAgenciaCorrespondente() const { return fDigitoAgenciaCorrespondente; }
    void setDigitoAgenciaCorrespondente(const QString& AValue) {
        fDigitoAgenciaCorrespondente = AValue;
    }
    const QString& NumeroContaCorrespondente() const { return fNumeroContaCorrespondente; }
    void setNumeroContaCorrespondente(const QString& AValue) {
        fNumeroContaCorrespondente = AValue;
    }
    const QString& DigitoContaCorrespondente() const { return fDigitoContaCorrespondente; }
    void setDigitoContaCorrespondente(const QString& AValue) {
        fDigitoContaCorrespondente = AValue;
    }
    const QString& CIP() const { return fCIP; }
    void setCIP(const QString& AValue) { fCIP = AValue; }
    const QString& NomeCliente() const { return fNomeCliente; }
    void setNomeCliente(const QString& AValue) { fNomeCliente = AValue; }
    const QString& TipoConta() const { return fTipoConta; }
    void setTipoConta(const QString& AValue) { fTipoConta = AValue; }
    const QString& UsoBanco() const { return fUsoBanco; }
    void setUsoBanco(const QString& AValue) { fUsoBanco = AValue; }
    const QString& TipoContrato() const { return fTipoContrato; }
    void setTipoContrato(const QString& AValue) { fTipoContrato = AValue; }
    const QString& NumeroContrato() const { return fNumeroContrato; }
    void setNumeroContrato(const QString& AValue) { fNumeroContrato = AValue; }
    const QString& DigitoContrato() const { return fDigitoContrato; }
    void setDigitoContrato(const QString& AValue) { fDigitoContrato = AValue; }
    const QString& BoletoResponsabilidade() const { return fBoletoResponsabilidade; }
    void setBoletoResponsabilidade(const QString& AValue) { fBoletoResponsabilidade = AValue; }
    // An int that this class gives no meaning to; any value is stored as given, and a new account
    // holds 0.
    int ImprimirDigitoBoleto() const { return fImprimirDigitoBoleto; }
    void setImprimirDigitoBoleto(int AValue) { fImprimirDigitoBoleto = AValue; }
    int NossoNumeroRegraPadrao() const { return fNossoNumeroRegraPadrao; }
    void setNossoNumeroRegraPadrao(int AValue) { fNossoNumeroRegraPadrao = AValue; }

    // Copies the account itself; the correspondent bank, CIP and print
    // settings belong to the target's own set-up and stay.
    void Assign(const TboContaBancaria& ASource);

private:
    // Never replaced: Assign copies into it through TboBanco::Assign, so references obtained from
    // Banco() stay valid.
    TboBanco fBanco;
    QString fCodigoAgencia;
    QString fDigitoAgencia;
    QString fPostoAgencia;
    QString fNumeroConta;
    QString fDigitoConta;
    QString fBancoCorrespondente;
    QString fCodigoAgenciaCorrespondente;
    QString fDigitoAgenciaCorrespondente;
    QString fNumeroContaCorrespondente;
    QString fDigitoContaCorrespondente;
    QString fCIP;
    QString fNomeCliente;
    QString fTipoConta;
    QString fUsoBanco;
    QString fTipoContrato;
    QString fNumeroContrato;
    QString fDigitoContrato;
    QString fBoletoResponsabilidade;
    // Both start at 0; the JSON reader sets them only from whole numbers within the range of int.
    int fImprimirDigitoBoleto = 0;
    int fNossoNumeroRegraPadrao = 0;
};
