/*
 * Holds a postal address as eight text fields. Only the state and CEP setters change what they are
 * given, and they only shorten it.
 */
#pragma once

#include <QString>

// A postal address.
class TboEndereco {
public:
    const QString& Rua() const { return fRua; }
    void setRua(const QString& AValue) { fRua = AValue; }
    const QString& Numero() const { return fNumero; }
    void setNumero(const QString& AValue) { fNumero = AValue; }
    const QString& Complemento() const { return fComplemento; }
    void setComplemento(const QString& AValue) { fComplemento = AValue; }
    const QString& Bairro() const { return fBairro; }
    void setBairro(const QString& AValue) { fBairro = AValue; }
    const QString& Cidade() const { return fCidade; }
    void setCidade(const QString& AValue) { fCidade = AValue; }
    // A state has two characters and a CEP eight; longer values are cut.
    const QString& Estado() const { return fEstado; }
    // left(2) keeps the first two characters, so "SPX" becomes "SP"; a shorter value is kept
    // whole.
    void setEstado(const QString& AValue) { fEstado = AValue.left(2); }
    const QString& CEP() const { return fCEP; }
    // A CEP written with a hyphen, such as "12345-678", has nine characters and is stored as
    // "12345-67".
    void setCEP(const QString& AValue) { fCEP = AValue.left(8); }
    const QString& EMail() const { return fEMail; }
    void setEMail(const QString& AValue) { fEMail = AValue; }

    // Assigns the fields directly without going through the setters, so no value is cut again.
    void Assign(const TboEndereco& ASource);

private:
    QString fRua;
    QString fNumero;
    QString fComplemento;
    QString fBairro;
    QString fCidade;
    QString fEMail;
    QString fEstado;
    QString fCEP;
};
