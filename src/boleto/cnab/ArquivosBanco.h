#pragma once

#include <QStringList>
#include <QStringView>

class TboCobranca;

// The remittance writers and return readers of the banks. Each fills or
// reads the lines of one bank file; the collection saves and loads them.

// Banks 341 and 653: one CNAB 400 layout.
bool GerarRemessa341(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno341(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessa653(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno653(TboCobranca& ACobranca, const QStringList& Retorno);

// Bank 104: CNAB 400 and CNAB 240, chosen by the collection's layout when
// writing and by the length of the first line when reading.
bool GerarRemessa104(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno104(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessaCNAB400(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB400(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessaCNAB240(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB240(TboCobranca& ACobranca, const QStringList& Retorno);

// Banks without file support that neither write nor read: nothing happens
// and the result is false.
bool GerarRemessaNada(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoNada(TboCobranca& ACobranca, const QStringList& Retorno);

// The two file operations a bank's rules carry.
struct OperacoesArquivo {
    bool (*GerarRemessa)(TboCobranca& ACobranca, QStringList& Remessa) = nullptr;
    bool (*LerRetorno)(TboCobranca& ACobranca, const QStringList& Retorno) = nullptr;
};

// The file operations of a three-digit bank code: the writers and readers
// above, a pair that refuses with the bank's messages, the pair that does
// nothing, or none for a code without an entry.
OperacoesArquivo OperacoesArquivoBanco(QStringView codigo);
