#include "boleto/TituloJson.h"

#include "common/Errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void erroEm(const QString& caminho, const QString& problema) {
    throw Error(QStringLiteral("%1: %2").arg(caminho.isEmpty() ? QStringLiteral("título") : caminho,
                                             problema));
}

QString filho(const QString& caminho, const QString& nome) {
    return caminho.isEmpty() ? nome : caminho + u'.' + nome;
}

QString lerTexto(const QJsonValue& v, const QString& c) {
    if (!v.isString())
        erroEm(c, QStringLiteral("esperado um texto"));
    return v.toString();
}

int lerInteiro(const QJsonValue& v, const QString& c) {
    const double numero = v.toDouble();
    if (!v.isDouble() || std::trunc(numero) != numero || numero < std::numeric_limits<int>::min() ||
        numero > std::numeric_limits<int>::max())
        erroEm(c, QStringLiteral("esperado um número inteiro"));
    return static_cast<int>(numero);
}

double lerNumero(const QJsonValue& v, const QString& c) {
    if (!v.isDouble())
        erroEm(c, QStringLiteral("esperado um número"));
    return v.toDouble();
}

bool lerBooleano(const QJsonValue& v, const QString& c) {
    if (!v.isBool())
        erroEm(c, QStringLiteral("esperado true ou false"));
    return v.toBool();
}

// "yyyy-mm-dd"; null or "" is no date.
TDateTime lerData(const QJsonValue& v, const QString& c) {
    if (v.isNull() || (v.isString() && v.toString().isEmpty()))
        return 0;
    const QDate data = QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!v.isString() || !data.isValid())
        erroEm(c, QStringLiteral("esperada uma data \"aaaa-mm-dd\""));
    return DayCount::fromDate(data);
}

Money lerDinheiro(const QJsonValue& v, const QString& c) {
    if (v.isDouble()) {
        if (const auto valor = Money::fromDouble(v.toDouble()))
            return *valor;
        erroEm(c, QStringLiteral("valor fora do intervalo"));
    }
    if (v.isString()) {
        if (const auto valor = Money::parse(v.toString()))
            return *valor;
    }
    erroEm(c, QStringLiteral("esperado um valor em número ou texto decimal"));
}

template <typename E> E lerEnumerador(const QJsonValue& v, const QString& c) {
    if (v.isString()) {
        if (const auto valor = enumeradorPorNome<E>(v.toString()))
            return *valor;
    }
    QStringList nomes;
    for (auto nome : NomesEnumeracao<E>::nomes)
        nomes.append(QString::fromLatin1(nome.data(), static_cast<qsizetype>(nome.size())));
    erroEm(c, QStringLiteral("esperado um destes nomes: %1").arg(nomes.join(QStringLiteral(", "))));
}

QStringList lerLinhas(const QJsonValue& v, const QString& c) {
    if (!v.isArray())
        erroEm(c, QStringLiteral("esperada uma lista de textos"));
    QStringList linhas;
    const QJsonArray lista = v.toArray();
    for (qsizetype i = 0; i < lista.size(); ++i)
        linhas.append(lerTexto(lista[i], QStringLiteral("%1[%2]").arg(c).arg(i)));
    return linhas;
}

// One property: its name and how its JSON value is written into the object.
template <typename T> struct Campo {
    const char16_t* nome;
    void (*ler)(T& alvo, const QJsonValue& valor, const QString& caminho);
};

template <typename T, void (T::*set)(const QString&)>
void texto(T& o, const QJsonValue& v, const QString& c) {
    (o.*set)(lerTexto(v, c));
}

template <typename T, void (T::*set)(int)>
void inteiro(T& o, const QJsonValue& v, const QString& c) {
    (o.*set)(lerInteiro(v, c));
}

template <typename T, void (T::*set)(TDateTime)>
void data(T& o, const QJsonValue& v, const QString& c) {
    (o.*set)(lerData(v, c));
}

template <typename T, void (T::*set)(Money)>
void dinheiro(T& o, const QJsonValue& v, const QString& c) {
    (o.*set)(lerDinheiro(v, c));
}

template <typename T, typename E, void (T::*set)(E)>
void enumerador(T& o, const QJsonValue& v, const QString& c) {
    (o.*set)(lerEnumerador<E>(v, c));
}

template <typename T, QString T::*membro>
void membroTexto(T& o, const QJsonValue& v, const QString& c) {
    o.*membro = lerTexto(v, c);
}

template <typename T, int T::*membro>
void membroInteiro(T& o, const QJsonValue& v, const QString& c) {
    o.*membro = lerInteiro(v, c);
}

template <typename T, double T::*membro>
void membroNumero(T& o, const QJsonValue& v, const QString& c) {
    o.*membro = lerNumero(v, c);
}

// Applies the fields of a JSON object through the tables, in order; the
// first table that knows a name reads it.
template <typename T, typename... Tabelas>
void lerObjeto(const QJsonValue& valor, const QString& caminho, T& alvo,
               const Tabelas&... tabelas) {
    if (!valor.isObject())
        erroEm(caminho, QStringLiteral("esperado um objeto"));
    const QJsonObject objeto = valor.toObject();
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const QString nome = it.key();
        const QString caminhoCampo = filho(caminho, nome);
        const auto procurar = [&](const auto& tabela) {
            for (const auto& campo : tabela) {
                if (nome == QStringView(campo.nome)) {
                    campo.ler(alvo, it.value(), caminhoCampo);
                    return true;
                }
            }
            return false;
        };
        if (!(procurar(tabelas) || ...))
            erroEm(caminhoCampo, QStringLiteral("propriedade desconhecida"));
    }
}

using End = TboEndereco;
const Campo<End> kEndereco[] = {
    {u"Rua", texto<End, &End::setRua>},
    {u"Numero", texto<End, &End::setNumero>},
    {u"Complemento", texto<End, &End::setComplemento>},
    {u"Bairro", texto<End, &End::setBairro>},
    {u"Cidade", texto<End, &End::setCidade>},
    {u"Estado", texto<End, &End::setEstado>},
    {u"CEP", texto<End, &End::setCEP>},
    {u"EMail", texto<End, &End::setEMail>},
};

const Campo<TboBanco> kBanco[] = {
    {u"Codigo", texto<TboBanco, &TboBanco::setCodigo>},
};

using Cta = TboContaBancaria;
const Campo<Cta> kConta[] = {
    {u"Banco",
     [](Cta& o, const QJsonValue& v, const QString& c) { lerObjeto(v, c, o.Banco(), kBanco); }},
    {u"CodigoAgencia", texto<Cta, &Cta::setCodigoAgencia>},
    {u"DigitoAgencia", texto<Cta, &Cta::setDigitoAgencia>},
    {u"PostoAgencia", texto<Cta, &Cta::setPostoAgencia>},
    {u"NumeroConta", texto<Cta, &Cta::setNumeroConta>},
    {u"DigitoConta", texto<Cta, &Cta::setDigitoConta>},
    {u"BancoCorrespondente", texto<Cta, &Cta::setBancoCorrespondente>},
    {u"CodigoAgenciaCorrespondente", texto<Cta, &Cta::setCodigoAgenciaCorrespondente>},
    {u"DigitoAgenciaCorrespondente", texto<Cta, &Cta::setDigitoAgenciaCorrespondente>},
    {u"NumeroContaCorrespondente", texto<Cta, &Cta::setNumeroContaCorrespondente>},
    {u"DigitoContaCorrespondente", texto<Cta, &Cta::setDigitoContaCorrespondente>},
    {u"CIP", texto<Cta, &Cta::setCIP>},
    {u"NomeCliente", texto<Cta, &Cta::setNomeCliente>},
    {u"TipoConta", texto<Cta, &Cta::setTipoConta>},
    {u"UsoBanco", texto<Cta, &Cta::setUsoBanco>},
    {u"TipoContrato", texto<Cta, &Cta::setTipoContrato>},
    {u"NumeroContrato", texto<Cta, &Cta::setNumeroContrato>},
    {u"DigitoContrato", texto<Cta, &Cta::setDigitoContrato>},
    {u"BoletoResponsabilidade", texto<Cta, &Cta::setBoletoResponsabilidade>},
    {u"ImprimirDigitoBoleto", inteiro<Cta, &Cta::setImprimirDigitoBoleto>},
    {u"NossoNumeroRegraPadrao", inteiro<Cta, &Cta::setNossoNumeroRegraPadrao>},
};

using Pes = TboPessoa;
const Campo<Pes> kPessoa[] = {
    {u"TipoInscricao", enumerador<Pes, TTipoInscricao, &Pes::setTipoInscricao>},
    {u"NumeroCPFCGC", texto<Pes, &Pes::setNumeroCPFCGC>},
    {u"Nome", texto<Pes, &Pes::setNome>},
    {u"EnderecoCedente", texto<Pes, &Pes::setEnderecoCedente>},
    {u"RazaoSocial", texto<Pes, &Pes::setRazaoSocial>},
    {u"Endereco", [](Pes& o, const QJsonValue& v,
                     const QString& c) { lerObjeto(v, c, o.Endereco(), kEndereco); }},
    {u"ContaBancaria", [](Pes& o, const QJsonValue& v,
                          const QString& c) { lerObjeto(v, c, o.ContaBancaria(), kConta); }},
};

using Ced = TboCedente;
const Campo<Ced> kCedente[] = {
    {u"CodigoConvenio", texto<Ced, &Ced::setCodigoConvenio>},
    {u"IdentificacaoEmpresa", texto<Ced, &Ced::setIdentificacaoEmpresa>},
    {u"CodigoEmpresaBanco", texto<Ced, &Ced::setCodigoEmpresaBanco>},
    {u"CodigoCedente", texto<Ced, &Ced::setCodigoCedente>},
    {u"DigitoCodigoCedente", texto<Ced, &Ced::setDigitoCodigoCedente>},
    {u"LinhaDigitavelRecibPagador", texto<Ced, &Ced::setLinhaDigitavelRecibPagador>},
    {u"Cedente7posicoes", [](Ced& o, const QJsonValue& v,
                             const QString& c) { o.setCedente7posicoes(lerBooleano(v, c)); }},
};

// The Pix records hold the cedente's view of the charge; read as plain fields.
using Emi = TEmissaoQrCode;
const Campo<Emi> kEmissaoQrCode[] = {
    {u"Gerar", membroInteiro<Emi, &Emi::Gerar>},
    {u"ChavePIX", membroTexto<Emi, &Emi::ChavePIX>},
    {u"RecebedorNome", membroTexto<Emi, &Emi::RecebedorNome>},
    {u"RecebedorCEP", membroTexto<Emi, &Emi::RecebedorCEP>},
    {u"RecebedorCidade", membroTexto<Emi, &Emi::RecebedorCidade>},
    {u"RecebedorUF", membroTexto<Emi, &Emi::RecebedorUF>},
    {u"Ambiente", membroInteiro<Emi, &Emi::Ambiente>},
    {u"TimeOut", membroInteiro<Emi, &Emi::TimeOut>},
    {u"CodigoBanco", membroNumero<Emi, &Emi::CodigoBanco>},
    {u"ClientID", membroTexto<Emi, &Emi::ClientID>},
    {u"ClientSecret", membroTexto<Emi, &Emi::ClientSecret>},
    {u"ArqChavePrivada", membroTexto<Emi, &Emi::ArqChavePrivada>},
    {u"ArqCertificado", membroTexto<Emi, &Emi::ArqCertificado>},
    {u"CompradorDocumento", membroTexto<Emi, &Emi::CompradorDocumento>},
    {u"CompradorNome", membroTexto<Emi, &Emi::CompradorNome>},
    {u"Vencimento",
     [](Emi& o, const QJsonValue& v, const QString& c) { o.Vencimento = lerData(v, c); }},
    {u"DiasPagarAposVenc", membroInteiro<Emi, &Emi::DiasPagarAposVenc>},
    {u"ValorOriginal", membroNumero<Emi, &Emi::ValorOriginal>},
    {u"ValorAbatimento", membroNumero<Emi, &Emi::ValorAbatimento>},
    {u"MultaModaliade", membroInteiro<Emi, &Emi::MultaModaliade>},
    {u"MultaValorPerc", membroNumero<Emi, &Emi::MultaValorPerc>},
    {u"JurosModaliade", membroInteiro<Emi, &Emi::JurosModaliade>},
    {u"JurosValorPerc", membroNumero<Emi, &Emi::JurosValorPerc>},
    {u"DescontoModaliade", membroInteiro<Emi, &Emi::DescontoModaliade>},
    {u"DescontoValorPerc", membroNumero<Emi, &Emi::DescontoValorPerc>},
    {u"TempoExpiracao", membroInteiro<Emi, &Emi::TempoExpiracao>},
    {u"AlterarValor",
     [](Emi& o, const QJsonValue& v, const QString& c) { o.AlterarValor = lerBooleano(v, c); }},
    {u"TXID", membroTexto<Emi, &Emi::TXID>},
    {u"idLocation", membroTexto<Emi, &Emi::idLocation>},
    {u"Location", membroTexto<Emi, &Emi::Location>},
};

using Qrc = TQrCodePIX;
const Campo<Qrc> kQRCodePix[] = {
    {u"idLocation", membroTexto<Qrc, &Qrc::idLocation>},
    {u"Location", membroTexto<Qrc, &Qrc::Location>},
    {u"QrCode", membroTexto<Qrc, &Qrc::QrCode>},
    {u"IdTX", membroTexto<Qrc, &Qrc::IdTX>},
};

using Tit = TboTitulo;
const Campo<Tit> kTitulo[] = {
    {u"TipoOcorrencia", enumerador<Tit, TTipoOcorrencia, &Tit::setTipoOcorrencia>},
    {u"OcorrenciaOriginal", texto<Tit, &Tit::setOcorrenciaOriginal>},
    {u"MotivoRejeicaoComando", texto<Tit, &Tit::setMotivoRejeicaoComando>},
    {u"LocalPagamento", texto<Tit, &Tit::setLocalPagamento>},
    {u"Cedente", [](Tit& o, const QJsonValue& v,
                    const QString& c) { lerObjeto(v, c, o.Cedente(), kCedente, kPessoa); }},
    {u"Sacado",
     [](Tit& o, const QJsonValue& v, const QString& c) { lerObjeto(v, c, o.Sacado(), kPessoa); }},
    {u"SacadoAvalista", [](Tit& o, const QJsonValue& v,
                           const QString& c) { lerObjeto(v, c, o.SacadoAvalista(), kPessoa); }},
    {u"SeuNumero", texto<Tit, &Tit::setSeuNumero>},
    {u"NossoNumero", texto<Tit, &Tit::setNossoNumero>},
    {u"NumeroDocumento", texto<Tit, &Tit::setNumeroDocumento>},
    {u"Carteira", texto<Tit, &Tit::setCarteira>},
    {u"AceiteDocumento", enumerador<Tit, TAceiteDocumento, &Tit::setAceiteDocumento>},
    {u"ImprimeComprovanteEntrega",
     enumerador<Tit, TImprimeComprovanteEntrega, &Tit::setImprimeComprovanteEntrega>},
    {u"ImprimeFichaRegistro",
     enumerador<Tit, TImprimeFichaRegistro, &Tit::setImprimeFichaRegistro>},
    {u"EspecieDocumento", enumerador<Tit, TEspecieDocumento, &Tit::setEspecieDocumento>},
    {u"DataProcessamento", data<Tit, &Tit::setDataProcessamento>},
    {u"DataDocumento", data<Tit, &Tit::setDataDocumento>},
    {u"DataVencimento", data<Tit, &Tit::setDataVencimento>},
    {u"DataOcorrencia", data<Tit, &Tit::setDataOcorrencia>},
    {u"DataCredito", data<Tit, &Tit::setDataCredito>},
    {u"DataAbatimento", data<Tit, &Tit::setDataAbatimento>},
    {u"DataDesconto", data<Tit, &Tit::setDataDesconto>},
    {u"DataMoraJuros", data<Tit, &Tit::setDataMoraJuros>},
    {u"DataProtesto", data<Tit, &Tit::setDataProtesto>},
    {u"DataBaixa", data<Tit, &Tit::setDataBaixa>},
    {u"ValorDocumento", dinheiro<Tit, &Tit::setValorDocumento>},
    {u"ValorDespesaCobranca", dinheiro<Tit, &Tit::setValorDespesaCobranca>},
    {u"ValorAbatimento", dinheiro<Tit, &Tit::setValorAbatimento>},
    {u"ValorDesconto", dinheiro<Tit, &Tit::setValorDesconto>},
    {u"ValorMoraJuros", dinheiro<Tit, &Tit::setValorMoraJuros>},
    {u"ValorIOF", dinheiro<Tit, &Tit::setValorIOF>},
    {u"ValorOutrasDespesas", dinheiro<Tit, &Tit::setValorOutrasDespesas>},
    {u"ValorOutrosCreditos", dinheiro<Tit, &Tit::setValorOutrosCreditos>},
    {u"Instrucoes",
     [](Tit& o, const QJsonValue& v, const QString& c) { o.setInstrucoes(lerLinhas(v, c)); }},
    {u"EmissaoBoleto", enumerador<Tit, TEmissaoBoleto, &Tit::setEmissaoBoleto>},
    {u"DescontoAbatimento", dinheiro<Tit, &Tit::setDescontoAbatimento>},
    {u"ValorCobrado", dinheiro<Tit, &Tit::setValorCobrado>},
    {u"Parcela", texto<Tit, &Tit::setParcela>},
    {u"TipoIdentificadorBoleto", inteiro<Tit, &Tit::setTipoIdentificadorBoleto>},
    {u"CobrancaRegistrada", inteiro<Tit, &Tit::setCobrancaRegistrada>},
    {u"DataJuliana", texto<Tit, &Tit::setDataJuliana>},
    {u"ChaveASBACE", texto<Tit, &Tit::setChaveASBACE>},
    {u"GeraObsevacaoPadraoVariaveis", inteiro<Tit, &Tit::setGeraObsevacaoPadraoVariaveis>},
    {u"TipoImpressaoBoleto", inteiro<Tit, &Tit::setTipoImpressaoBoleto>},
    {u"EmissaoQrCode",
     [](Tit& o, const QJsonValue& v, const QString& c) {
         lerObjeto(v, c, o.EmissaoQrCode(), kEmissaoQrCode);
     }},
    {u"QRCodePix", [](Tit& o, const QJsonValue& v,
                      const QString& c) { lerObjeto(v, c, o.QRCodePix(), kQRCodePix); }},
};

} // namespace

QJsonDocument LerDocumentoJson(const QByteArray& texto) {
    QJsonParseError erro{};
    QJsonDocument documento = QJsonDocument::fromJson(texto, &erro);
    if (erro.error == QJsonParseError::NoError)
        return documento;
    const QByteArray antes = texto.left(erro.offset);
    const qsizetype linha = antes.count('\n') + 1;
    const qsizetype coluna = QString::fromUtf8(antes.mid(antes.lastIndexOf('\n') + 1)).size() + 1;
    throw Error(QStringLiteral("JSON inválido na linha %1, coluna %2: %3")
                    .arg(linha)
                    .arg(coluna)
                    .arg(erro.errorString()));
}

void LerTituloJson(const QJsonValue& AValor, TboTitulo& ATitulo) {
    lerObjeto(AValor, QString(), ATitulo, kTitulo);
}
