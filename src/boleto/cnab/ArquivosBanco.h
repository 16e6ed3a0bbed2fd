#pragma once

#include "boleto/cnab/FluxoCnab.h"

#include <QStringList>
#include <QStringView>

class TboCobranca;

// The remittance writers and return readers of the banks.
//
// Each comes in two forms. The streaming form, in EmFluxo, is what the
// collection and the command line use: a writer takes the titles one by one
// from a source and hands each record to a destination; a reader walks the
// lines of a return and hands each title it reads to a receiver. The list
// form fills or reads the lines of a whole file in memory, as the
// registry's bank operations take them: its reader empties the collection's
// titles first and appends a copy of each title read.
namespace EmFluxo {

// Banks 341 and 653: one CNAB 400 layout.
bool GerarRemessa341(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetorno341(TboCobranca& ACobranca, LinhasRetorno& Retorno, const ReceberTitulo& Receber);
bool GerarRemessa653(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetorno653(TboCobranca& ACobranca, LinhasRetorno& Retorno, const ReceberTitulo& Receber);

// Bank 104: CNAB 400 and CNAB 240, chosen by the collection's layout when
// writing and by the length of the first line when reading.
bool GerarRemessa104(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetorno104(TboCobranca& ACobranca, LinhasRetorno& Retorno, const ReceberTitulo& Receber);
bool GerarRemessaCNAB400(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetornoCNAB400(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                       const ReceberTitulo& Receber);
bool GerarRemessaCNAB240(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetornoCNAB240(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                       const ReceberTitulo& Receber);

// Banks without file support that neither write nor read: nothing happens
// and the result is false.
bool GerarRemessaNada(TboCobranca& ACobranca, FonteTitulos& Titulos, DestinoRegistros& Remessa);
bool LerRetornoNada(TboCobranca& ACobranca, LinhasRetorno& Retorno, const ReceberTitulo& Receber);

} // namespace EmFluxo

// The list forms.
bool GerarRemessa341(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno341(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessa653(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno653(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessa104(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetorno104(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessaCNAB400(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB400(TboCobranca& ACobranca, const QStringList& Retorno);
bool GerarRemessaCNAB240(TboCobranca& ACobranca, QStringList& Remessa);
bool LerRetornoCNAB240(TboCobranca& ACobranca, const QStringList& Retorno);

// The two file operations a bank's rules carry, in the streaming form.
struct OperacoesArquivo {
    bool (*GerarRemessa)(TboCobranca& ACobranca, FonteTitulos& Titulos,
                         DestinoRegistros& Remessa) = nullptr;
    bool (*LerRetorno)(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                       const ReceberTitulo& Receber) = nullptr;
};

// The file operations of a three-digit bank code: the writers and readers
// above, a pair that refuses with the bank's messages, the pair that does
// nothing, or none for a code without an entry.
OperacoesArquivo OperacoesArquivoBanco(QStringView codigo);
