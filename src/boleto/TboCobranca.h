#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/TboTituloList.h"
#include "boleto/cnab/FluxoCnab.h"
#include "common/DayCount.h"

#include <QString>
#include <QStringList>

#include <memory>

// A collection of titles for the bank files and the titles report; it owns
// the list and, through it, every title.
class TboCobranca {
public:
    TboCobranca();
    ~TboCobranca();
    TboCobranca(const TboCobranca&) = delete;
    TboCobranca& operator=(const TboCobranca&) = delete;

    const QString& NomeArquivo() const { return fNomeArquivo; }
    void setNomeArquivo(const QString& AValue) { fNomeArquivo = AValue; }
    int NumeroArquivo() const { return fNumeroArquivo; }
    void setNumeroArquivo(int AValue) { fNumeroArquivo = AValue; }
    TDateTime DataArquivo() const { return fDataArquivo; }
    void setDataArquivo(TDateTime AValue) { fDataArquivo = AValue; }
    TLayoutArquivo LayoutArquivo() const { return fLayoutArquivo; }
    void setLayoutArquivo(TLayoutArquivo AValue) { fLayoutArquivo = AValue; }
    TTipoMovimento TipoMovimento() const { return fTipoMovimento; }
    void setTipoMovimento(TTipoMovimento AValue) { fTipoMovimento = AValue; }
    TboTituloList& Titulos() { return *fTitulos; }
    const TboTituloList& Titulos() const { return *fTitulos; }

    // Writes the titles to NomeArquivo in the remittance layout of the first
    // title's bank; nothing is written when the bank's writer fails.
    bool GerarRemessa();
    // Replaces Titulos with the titles of the return file NomeArquivo.
    bool LerRetorno();

    // The same two, title by title, for files of any size: the titles of
    // the remittance come from `titulos` (Titulos is not used), and each
    // title read from the return goes to `receber` (Titulos is left alone).
    bool GerarRemessa(FonteTitulos& titulos);
    bool LerRetorno(const ReceberTitulo& receber);

    // The file and its titles as text lines, new on every call. Built by
    // the output library (quintrel_boleto_output).
    std::unique_ptr<QStringList> Relatorio() const { return GerarRelatorio(); }
    std::unique_ptr<QStringList> GerarRelatorio() const;

private:
    QString fNomeArquivo;
    int fNumeroArquivo = 0;
    TDateTime fDataArquivo = 0;
    TLayoutArquivo fLayoutArquivo = laCNAB400;
    TTipoMovimento fTipoMovimento = tmRetorno;
    std::unique_ptr<TboTituloList> fTitulos;
};
