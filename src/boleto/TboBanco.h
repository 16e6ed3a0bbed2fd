#pragma once

#include <QString>

// The bank of an account; its code selects the bank rules.
class TboBanco {
public:
    const QString& Codigo() const { return fCodigo; }
    // Stores the code as three digits ("41" -> "041", "12345" -> "345");
    // "000" means no bank and is stored empty.
    void setCodigo(const QString& AValue);
    // Check digit of the code (modulus 11, base 9); empty without a code.
    QString Digito() const;
    // Display name given by the bank's rules.
    QString Nome() const;

    void Assign(const TboBanco& ASource);

private:
    QString fCodigo;
};
