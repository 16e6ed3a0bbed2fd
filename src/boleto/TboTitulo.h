#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/PixTitulo.h"
#include "boleto/SobDemanda.h"
#include "boleto/TboCedente.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboPessoa.h"
#include "common/DayCount.h"
#include "common/Money.h"

#include <QString>
#include <QStringList>
#include <memory>

// One receivable: beneficiary, payer, guarantor and the title's own data.
// The title owns its sub-objects for its whole life; they are never
// replaced, only filled (Assign copies into them). The guarantor and the
// Pix parts exist from their first change on.
class TboTitulo {
public:
    TboTitulo();
    virtual ~TboTitulo();
    TboTitulo(const TboTitulo&) = delete;
    TboTitulo& operator=(const TboTitulo&) = delete;

    TboCedente& Cedente() { return fCedente; }
    const TboCedente& Cedente() const { return fCedente; }
    TboPessoa& Sacado() { return fSacado; }
    const TboPessoa& Sacado() const { return fSacado; }
    TboPessoa& SacadoAvalista() { return fSacadoAvalista.get(); }
    const TboPessoa& SacadoAvalista() const { return fSacadoAvalista.get(); }
    TEmissaoQrCode& EmissaoQrCode() { return fEmissaoQrCode.get(); }
    const TEmissaoQrCode& EmissaoQrCode() const { return fEmissaoQrCode.get(); }
    TQrCodePIX& QRCodePix() { return fQRCodePix.get(); }
    const TQrCodePIX& QRCodePix() const { return fQRCodePix.get(); }

    TTipoOcorrencia TipoOcorrencia() const { return fTipoOcorrencia; }
    void setTipoOcorrencia(TTipoOcorrencia AValue) { fTipoOcorrencia = AValue; }
    const QString& OcorrenciaOriginal() const { return fOcorrenciaOriginal; }
    void setOcorrenciaOriginal(const QString& AValue) { fOcorrenciaOriginal = AValue; }
    const QString& MotivoRejeicaoComando() const { return fMotivoRejeicaoComando; }
    void setMotivoRejeicaoComando(const QString& AValue) { fMotivoRejeicaoComando = AValue; }
    const QString& LocalPagamento() const { return fLocalPagamento; }
    void setLocalPagamento(const QString& AValue) { fLocalPagamento = AValue; }
    const QString& SeuNumero() const { return fSeuNumero; }
    void setSeuNumero(const QString& AValue) { fSeuNumero = AValue; }
    const QString& NossoNumero() const { return fNossoNumero; }
    void setNossoNumero(const QString& AValue) { fNossoNumero = AValue; }
    const QString& NumeroDocumento() const { return fNumeroDocumento; }
    void setNumeroDocumento(const QString& AValue) { fNumeroDocumento = AValue; }
    const QString& Carteira() const { return fCarteira; }
    void setCarteira(const QString& AValue) { fCarteira = AValue; }
    TAceiteDocumento AceiteDocumento() const { return fAceiteDocumento; }
    void setAceiteDocumento(TAceiteDocumento AValue) { fAceiteDocumento = AValue; }
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega() const {
        return fImprimeComprovanteEntrega;
    }
    void setImprimeComprovanteEntrega(TImprimeComprovanteEntrega AValue) {
        fImprimeComprovanteEntrega = AValue;
    }
    TImprimeFichaRegistro ImprimeFichaRegistro() const { return fImprimeFichaRegistro; }
    void setImprimeFichaRegistro(TImprimeFichaRegistro AValue) { fImprimeFichaRegistro = AValue; }
    TEspecieDocumento EspecieDocumento() const { return fEspecieDocumento; }
    void setEspecieDocumento(TEspecieDocumento AValue) { fEspecieDocumento = AValue; }
    TDateTime DataProcessamento() const { return fDataProcessamento; }
    void setDataProcessamento(TDateTime AValue) { fDataProcessamento = AValue; }
    TDateTime DataDocumento() const { return fDataDocumento; }
    void setDataDocumento(TDateTime AValue) { fDataDocumento = AValue; }
    TDateTime DataVencimento() const { return fDataVencimento; }
    void setDataVencimento(TDateTime AValue) { fDataVencimento = AValue; }
    TDateTime DataOcorrencia() const { return fDataOcorrencia; }
    void setDataOcorrencia(TDateTime AValue) { fDataOcorrencia = AValue; }
    TDateTime DataCredito() const { return fDataCredito; }
    void setDataCredito(TDateTime AValue) { fDataCredito = AValue; }
    TDateTime DataAbatimento() const { return fDataAbatimento; }
    void setDataAbatimento(TDateTime AValue) { fDataAbatimento = AValue; }
    TDateTime DataDesconto() const { return fDataDesconto; }
    void setDataDesconto(TDateTime AValue) { fDataDesconto = AValue; }
    TDateTime DataMoraJuros() const { return fDataMoraJuros; }
    void setDataMoraJuros(TDateTime AValue) { fDataMoraJuros = AValue; }
    TDateTime DataProtesto() const { return fDataProtesto; }
    void setDataProtesto(TDateTime AValue) { fDataProtesto = AValue; }
    TDateTime DataBaixa() const { return fDataBaixa; }
    void setDataBaixa(TDateTime AValue) { fDataBaixa = AValue; }
    Money ValorDocumento() const { return fValorDocumento; }
    void setValorDocumento(Money AValue) { fValorDocumento = AValue; }
    Money ValorDespesaCobranca() const { return fValorDespesaCobranca; }
    void setValorDespesaCobranca(Money AValue) { fValorDespesaCobranca = AValue; }
    Money ValorAbatimento() const { return fValorAbatimento; }
    void setValorAbatimento(Money AValue) { fValorAbatimento = AValue; }
    Money ValorDesconto() const { return fValorDesconto; }
    void setValorDesconto(Money AValue) { fValorDesconto = AValue; }
    Money ValorMoraJuros() const { return fValorMoraJuros; }
    void setValorMoraJuros(Money AValue) { fValorMoraJuros = AValue; }
    Money ValorIOF() const { return fValorIOF; }
    void setValorIOF(Money AValue) { fValorIOF = AValue; }
    Money ValorOutrasDespesas() const { return fValorOutrasDespesas; }
    void setValorOutrasDespesas(Money AValue) { fValorOutrasDespesas = AValue; }
    Money ValorOutrosCreditos() const { return fValorOutrosCreditos; }
    void setValorOutrosCreditos(Money AValue) { fValorOutrosCreditos = AValue; }
    const QStringList& Instrucoes() const { return fInstrucoes; }
    QStringList& Instrucoes() { return fInstrucoes; }
    void setInstrucoes(const QStringList& AValue) { fInstrucoes = AValue; }
    TEmissaoBoleto EmissaoBoleto() const { return fEmissaoBoleto; }
    void setEmissaoBoleto(TEmissaoBoleto AValue) { fEmissaoBoleto = AValue; }
    Money DescontoAbatimento() const { return fDescontoAbatimento; }
    void setDescontoAbatimento(Money AValue) { fDescontoAbatimento = AValue; }
    Money ValorCobrado() const { return fValorCobrado; }
    void setValorCobrado(Money AValue) { fValorCobrado = AValue; }
    const QString& Parcela() const { return fParcela; }
    void setParcela(const QString& AValue) { fParcela = AValue; }
    int TipoIdentificadorBoleto() const { return fTipoIdentificadorBoleto; }
    void setTipoIdentificadorBoleto(int AValue) { fTipoIdentificadorBoleto = AValue; }
    int CobrancaRegistrada() const { return fCobrancaRegistrada; }
    void setCobrancaRegistrada(int AValue) { fCobrancaRegistrada = AValue; }
    const QString& DataJuliana() const { return fDataJuliana; }
    void setDataJuliana(const QString& AValue) { fDataJuliana = AValue; }
    const QString& ChaveASBACE() const { return fChaveASBACE; }
    void setChaveASBACE(const QString& AValue) { fChaveASBACE = AValue; }
    int GeraObsevacaoPadraoVariaveis() const { return fGeraObsevacaoPadraoVariaveis; }
    void setGeraObsevacaoPadraoVariaveis(int AValue) { fGeraObsevacaoPadraoVariaveis = AValue; }
    int TipoImpressaoBoleto() const { return fTipoImpressaoBoleto; }
    void setTipoImpressaoBoleto(int AValue) { fTipoImpressaoBoleto = AValue; }

    // Copies another title's data into this one. The Julian date, the ASBACE
    // key, the Pix settings and result and the print type stay this title's.
    void Assign(const TboTitulo& ATitulo);

    // Nosso número check digit from the rules of the account's bank,
    // computed on every read.
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    QString CalcularDigitoNossoNumero() const;

    // A new barcode for the title; the caller owns it. Also sets or clears
    // ChaveASBACE.
    std::unique_ptr<TboCobCodBar> CodigoBarra() { return GerarCodigoBarra(); }
    std::unique_ptr<TboCobCodBar> GerarCodigoBarra();

    // Sum of three decimal numbers in the system's regional number format.
    QString ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const;

    // Pix operations on EmissaoQrCode; each acts only when Gerar is 1. The
    // query reports nothing but what it found and raises nothing; the result
    // is the caller's and holds its own copy of the QR values.
    std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId();
    TQrCodePIX& ConsultarLocation();
    // The emission methods let every error through to the caller.
    TQrCodePIX& GerarCobrancaImediataPix();
    TQrCodePIX& GerarCobrancaPix();
    TQrCodePIX& GerarLocationPix();
    // Removes the charge with due date TXID (the step GerarCobrancaPix takes
    // before a new charge). True when there is no txid or the PSP removed
    // it; errors reach the caller. Nothing is done unless Gerar is 1.
    bool CancelarCobrancaPix();

private:
    TboCedente fCedente;
    TboPessoa fSacado;
    SobDemanda<TboPessoa> fSacadoAvalista;
    SobDemanda<TEmissaoQrCode> fEmissaoQrCode;
    SobDemanda<TQrCodePIX> fQRCodePix;
    TTipoOcorrencia fTipoOcorrencia = toRemessaRegistrar;
    QString fOcorrenciaOriginal;
    QString fMotivoRejeicaoComando;
    QString fLocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    QString fSeuNumero;
    QString fNossoNumero;
    QString fNumeroDocumento;
    QString fCarteira;
    TAceiteDocumento fAceiteDocumento = adNao;
    TImprimeComprovanteEntrega fImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro fImprimeFichaRegistro = tNao;
    TEspecieDocumento fEspecieDocumento = edRecibo;
    TDateTime fDataProcessamento = 0;
    TDateTime fDataDocumento = 0;
    TDateTime fDataVencimento = 0;
    TDateTime fDataOcorrencia = 0;
    TDateTime fDataCredito = 0;
    TDateTime fDataAbatimento = 0;
    TDateTime fDataDesconto = 0;
    TDateTime fDataMoraJuros = 0;
    TDateTime fDataProtesto = 0;
    TDateTime fDataBaixa = 0;
    Money fValorDocumento;
    Money fValorDespesaCobranca;
    Money fValorAbatimento;
    Money fValorDesconto;
    Money fValorMoraJuros;
    Money fValorIOF;
    Money fValorOutrasDespesas;
    Money fValorOutrosCreditos;
    QStringList fInstrucoes;
    TEmissaoBoleto fEmissaoBoleto = ebClienteEmite;
    Money fDescontoAbatimento;
    Money fValorCobrado;
    QString fParcela;
    int fTipoIdentificadorBoleto = 4;
    int fCobrancaRegistrada = 1;
    QString fDataJuliana;
    QString fChaveASBACE;
    int fGeraObsevacaoPadraoVariaveis = 0;
    int fTipoImpressaoBoleto = 0;
};
