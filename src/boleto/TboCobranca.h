#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/TboTituloList.h"
#include "common/DayCount.h"

#include <QString>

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

private:
    QString fNomeArquivo;
    int fNumeroArquivo = 0;
    TDateTime fDataArquivo = 0;
    TLayoutArquivo fLayoutArquivo = laCNAB400;
    TTipoMovimento fTipoMovimento = tmRetorno;
    std::unique_ptr<TboTituloList> fTitulos;
};
