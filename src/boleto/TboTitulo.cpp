/*
 * Copies one title into another and computes two values from a title. Assign copies the plain and
 * text fields across and fills the beneficiary, payer and guarantor through their own Assign
 * methods, so this title keeps its own sub-objects. CalcularDigitoNossoNumero chooses the bank
 * rule by the code that CodigoBancoTitulo reads from the title and runs it on the title.
 * ModuloHsbc adds three decimal texts in the system locale and writes the sum back as text.
 */
#include "boleto/TboTitulo.h"

#include "boleto/BancoRegras.h"
#include "boleto/TboCobCodBar.h"
#include "common/Errors.h"

#include <QLocale>

TboTitulo::TboTitulo() = default;

TboTitulo::~TboTitulo() = default;

void TboTitulo::Assign(const TboTitulo& ATitulo) {
    // Copying a title onto itself returns at once and leaves every field as it was.
    if (&ATitulo == this)
        return;
    fOcorrenciaOriginal = ATitulo.fOcorrenciaOriginal;
    fTipoOcorrencia = ATitulo.fTipoOcorrencia;
    fMotivoRejeicaoComando = ATitulo.fMotivoRejeicaoComando;
    // The beneficiary and payer are filled in place, so references taken earlier through Cedente()
    // and Sacado() still point at this title's objects.
    fCedente.Assign(ATitulo.fCedente);
    fSacado.Assign(ATitulo.fSacado);
    fSacadoAvalista.assign(ATitulo.fSacadoAvalista);
    fLocalPagamento = ATitulo.fLocalPagamento;
    fSeuNumero = ATitulo.fSeuNumero;
    fNossoNumero = ATitulo.fNossoNumero;
    fNumeroDocumento = ATitulo.fNumeroDocumento;
    fCarteira = ATitulo.fCarteira;
    fAceiteDocumento = ATitulo.fAceiteDocumento;
    fImprimeComprovanteEntrega = ATitulo.fImprimeComprovanteEntrega;
    fImprimeFichaRegistro = ATitulo.fImprimeFichaRegistro;
    fEspecieDocumento = ATitulo.fEspecieDocumento;
    fDataProcessamento = ATitulo.fDataProcessamento;
    fDataDocumento = ATitulo.fDataDocumento;
    fDataVencimento = ATitulo.fDataVencimento;
    fDataOcorrencia = ATitulo.fDataOcorrencia;
    fDataCredito = ATitulo.fDataCredito;
    fDataAbatimento = ATitulo.fDataAbatimento;
    fDataDesconto = ATitulo.fDataDesconto;
    fDataMoraJuros = ATitulo.fDataMoraJuros;
    fDataProtesto = ATitulo.fDataProtesto;
    fDataBaixa = ATitulo.fDataBaixa;
    fValorDocumento = ATitulo.fValorDocumento;
    fValorDespesaCobranca = ATitulo.fValorDespesaCobranca;
    fValorAbatimento = ATitulo.fValorAbatimento;
    fValorDesconto = ATitulo.fValorDesconto;
    fValorMoraJuros = ATitulo.fValorMoraJuros;
    fValorIOF = ATitulo.fValorIOF;
    fValorOutrasDespesas = ATitulo.fValorOutrasDespesas;
    fValorOutrosCreditos = ATitulo.fValorOutrosCreditos;
    fInstrucoes = ATitulo.fInstrucoes;
    fEmissaoBoleto = ATitulo.fEmissaoBoleto;
    fDescontoAbatimento = ATitulo.fDescontoAbatimento;
    fValorCobrado = ATitulo.fValorCobrado;
    fParcela = ATitulo.fParcela;
    fTipoIdentificadorBoleto = ATitulo.fTipoIdentificadorBoleto;
    fCobrancaRegistrada = ATitulo.fCobrancaRegistrada;
    fGeraObsevacaoPadraoVariaveis = ATitulo.fGeraObsevacaoPadraoVariaveis;
}

QString TboTitulo::CalcularDigitoNossoNumero() const {
    // Binds the rule's method to this title's bank code, together with the message set for this
    // check digit, and then applies it to the title.
    const auto calcular =
        OperacaoBanco(CodigoBancoTitulo(*this), &TboBancoRegras::CalcularDigitoNossoNumero,
                      kMensagensDigitoNossoNumero);
    return calcular(*this);
}

QString TboTitulo::ModuloHsbc(const QString& Valor1, const QString& Valor2,
                              const QString& Valor3) const {
    // Deliberately the regional number format, as the operation is defined.
    QLocale regional = QLocale::system();
    // Group separators are neither written nor accepted, so "1.000" in a locale that groups with
    // dots is an error, not 1000.
    regional.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    double soma = 0;
    for (const QString* valor : {&Valor1, &Valor2, &Valor3}) {
        bool ok = false;
        // Each value is trimmed before parsing; the first one that fails throws, and the error
        // names the untrimmed text. In a comma-decimal locale, "1,5", " 2 " and "0,25" add up to
        // 3.75.
        soma += regional.toDouble(valor->trimmed(), &ok);
        if (!ok)
            throw ConversionError::notFloat(*valor);
    }
    // 'g' with 15 significant digits drops trailing zeros, so the sum above is written "3,75", and
    // a sum of 6 is written "6".
    return regional.toString(soma, 'g', 15);
}
