/*
 * Declares the title enumerations and, for each one, a NomesEnumeracao specialisation that lists
 * its enumerator names by ordinal. nomeEnumerador and enumeradorPorNome convert between an
 * enumerator and its name by using the ordinal as the index into that list. Each enum's order and
 * its name list must therefore stay aligned entry for entry. The enums are unscoped and share the
 * enclosing scope, so each carries its own prefix (ad, a, t, eb, ti, la, tm, ed, to); no two
 * enumerators may repeat a name.
 */
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>

// The title's enumerations; ordinals are positions, the first is 0.

enum TAceiteDocumento { adSim, adNao };
// The aSim/aNao names must differ from adSim/adNao and tSim/tNao, because unscoped enumerators of
// all three enums would otherwise clash.
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
// Four values with ordinals 0 to 3; the name list below holds the same four names in the same
// order.
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
// tiOutro is ordinal 2; in text formats the value is carried by its name, not its number.
enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
// laCNAB240 is ordinal 0 and laCNAB400 is 1, matching the first two entries of the name list.
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// Has 31 enumerators, ordinals 0 to 30 (edWarrant is 30). NomesEnumeracao<TEspecieDocumento> must
// keep size 31 and the same order, so a new kind goes into both places at the same position.
enum TEspecieDocumento {
    edAluguel,
    edApoliceSeguro,
    edCheque,
    edContrato,
    edContribuicaoConfederativa,
    edCosseguros,
    edDividaAtivaEstado,
    edDividaAtivaMunicipio,
    edDividaAtivaUniao,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    // edOutros sits in the middle of the list, at ordinal 25, not at the end.
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant,
};

// Has 71 enumerators. Ordinals 0 to 13 are remessa occurrences and 14 to 70 are retorno
// occurrences; each group ends in its own OutrasOcorrencias catch-all.
enum TTipoOcorrencia {
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    // First retorno value, at ordinal 14, right after toRemessaOutrasOcorrencias at 13.
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    // Ordinal 17, so nomeEnumerador(toRetornoLiquidado) reads entry 17 of the name list.
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas,
    toRetornoAcertoDepositaria,
    // Last value, ordinal 70, which matches the final entry of the 71-name list.
    toRetornoOutrasOcorrencias,
};

// Enumerator names in ordinal order, for text formats (JSON in and out).
template <typename E> struct NomesEnumeracao;

// Only enums with a specialisation like this one work with nomeEnumerador and enumeradorPorNome;
// the primary template is never defined, so any other type fails to compile.
template <> struct NomesEnumeracao<TAceiteDocumento> {
    // The array size must equal the enumerator count: more initializers than the size do not
    // compile, and nomeEnumerador's range check uses this size.
    static constexpr std::array<std::string_view, 2> nomes{
        "adSim",
        "adNao",
    };
};

template <> struct NomesEnumeracao<TImprimeComprovanteEntrega> {
    static constexpr std::array<std::string_view, 2> nomes{
        "aSim",
        "aNao",
    };
};

template <> struct NomesEnumeracao<TImprimeFichaRegistro> {
    static constexpr std::array<std::string_view, 2> nomes{
        "tSim",
        "tNao",
    };
};

template <> struct NomesEnumeracao<TEmissaoBoleto> {
    // Entry i names ordinal i; for example, nomes[2] is "ebBancoReemite" for ebBancoReemite.
    static constexpr std::array<std::string_view, 4> nomes{
        "ebBancoEmite",
        "ebClienteEmite",
        "ebBancoReemite",
        "ebBancoNaoReemite",
    };
};

template <> struct NomesEnumeracao<TTipoInscricao> {
    static constexpr std::array<std::string_view, 3> nomes{
        "tiPessoaFisica",
        "tiPessoaJuridica",
        "tiOutro",
    };
};

template <> struct NomesEnumeracao<TLayoutArquivo> {
    static constexpr std::array<std::string_view, 3> nomes{
        "laCNAB240",
        "laCNAB400",
        "laOutro",
    };
};

template <> struct NomesEnumeracao<TTipoMovimento> {
    // The same five names in TTipoMovimento's order, written on one line.
    static constexpr std::array<std::string_view, 5> nomes{
        "tmRemessa", "tmRetorno", "tmRemessaTeste", "tmRetornoTeste", "tmOutro",
    };
};

template <> struct NomesEnumeracao<TEspecieDocumento> {
    // Size 31, one entry per TEspecieDocumento enumerator. The spellings match the enumerators
    // exactly, since enumeradorPorNome compares against them.
    static constexpr std::array<std::string_view, 31> nomes{
        "edAluguel",
        "edApoliceSeguro",
        "edCheque",
        "edContrato",
        "edContribuicaoConfederativa",
        "edCosseguros",
        "edDividaAtivaEstado",
        "edDividaAtivaMunicipio",
        "edDividaAtivaUniao",
        "edDuplicataMercantil",
        "edDuplicataMercantialIndicacao",
        "edDuplicataRural",
        "edDuplicataServico",
        "edDuplicataServicoIndicacao",
        "edFatura",
        "edLetraCambio",
        "edMensalidadeEscolar",
        "edNotaCreditoComercial",
        "edNotaCreditoExportacao",
        "edNotaCreditoIndustrial",
        "edNotaCreditoRural",
        "edNotaDebito",
        "edNotaPromissoria",
        "edNotaPromissoriaRural",
        "edNotaSeguro",
        "edOutros",
        "edParcelaConsorcio",
        "edRecibo",
        "edTriplicataMercantil",
        "edTriplicataServico",
        "edWarrant",
    };
};

template <> struct NomesEnumeracao<TTipoOcorrencia> {
    // Size 71: entries 0 to 13 are the remessa names and 14 to 70 the retorno names, in the enum's
    // order.
    static constexpr std::array<std::string_view, 71> nomes{
        "toRemessaRegistrar",
        "toRemessaBaixar",
        "toRemessaDebitarEmConta",
        "toRemessaConcederAbatimento",
        "toRemessaCancelarAbatimento",
        "toRemessaConcederDesconto",
        "toRemessaCancelarDesconto",
        "toRemessaAlterarVencimento",
        "toRemessaProtestar",
        "toRemessaCancelarInstrucaoProtesto",
        "toRemessaDispensarJuros",
        "toRemessaAlterarNomeEnderecoSacado",
        "toRemessaAlterarNumeroControle",
        "toRemessaOutrasOcorrencias",
        "toRetornoRegistroConfirmado",
        "toRetornoRegistroRecusado",
        "toRetornoComandoRecusado",
        "toRetornoLiquidado",
        "toRetornoLiquidadoEmCartorio",
        "toRetornoLiquidadoParcialmente",
        "toRetornoLiquidadoSaldoRestante",
        "toRetornoLiquidadoSemRegistro",
        "toRetornoLiquidadoPorConta",
        "toRetornoBaixaSolicitada",
        "toRetornoBaixado",
        "toRetornoBaixadoPorDevolucao",
        "toRetornoBaixadoFrancoPagamento",
        "toRetornoBaixaPorProtesto",
        "toRetornoRecebimentoInstrucaoBaixar",
        "toRetornoBaixaOuLiquidacaoEstornada",
        "toRetornoTituloEmSer",
        "toRetornoRecebimentoInstrucaoConcederAbatimento",
        "toRetornoAbatimentoConcedido",
        "toRetornoRecebimentoInstrucaoCancelarAbatimento",
        "toRetornoAbatimentoCancelado",
        "toRetornoRecebimentoInstrucaoConcederDesconto",
        "toRetornoDescontoConcedido",
        "toRetornoRecebimentoInstrucaoCancelarDesconto",
        "toRetornoDescontoCancelado",
        "toRetornoRecebimentoInstrucaoAlterarDados",
        "toRetornoDadosAlterados",
        "toRetornoRecebimentoInstrucaoAlterarVencimento",
        "toRetornoVencimentoAlterado",
        "toRetornoAlteracaoDadosNovaEntrada",
        "toRetornoAlteracaoDadosBaixa",
        "toRetornoRecebimentoInstrucaoProtestar",
        "toRetornoProtestado",
        "toRetornoRecebimentoInstrucaoSustarProtesto",
        "toRetornoProtestoSustado",
        "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente",
        "toRetornoDebitoEmConta",
        "toRetornoRecebimentoInstrucaoAlterarNomeSacado",
        "toRetornoNomeSacadoAlterado",
        "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado",
        "toRetornoEnderecoSacadoAlterado",
        "toRetornoEncaminhadoACartorio",
        "toRetornoRetiradoDeCartorio",
        "toRetornoRecebimentoInstrucaoDispensarJuros",
        "toRetornoJurosDispensados",
        "toRetornoManutencaoTituloVencido",
        "toRetornoRecebimentoInstrucaoAlterarTipoCobranca",
        "toRetornoTipoCobrancaAlterado",
        "toRetornoDespesasProtesto",
        "toRetornoDespesasSustacaoProtesto",
        "toRetornoDebitoCustasAntecipadas",
        "toRetornoCustasCartorioDistribuidor",
        "toRetornoCustasEdital",
        "toRetornoProtestoOuSustacaoEstornado",
        "toRetornoDebitoTarifas",
        "toRetornoAcertoDepositaria",
        "toRetornoOutrasOcorrencias",
    };
};

// Uses the enumerator's ordinal as the index into the names; for example, tmRetorno, ordinal 1,
// gives "tmRetorno".
template <typename E> QString nomeEnumerador(E valor) {
    const auto& nomes = NomesEnumeracao<E>::nomes;
    const auto i = static_cast<std::size_t>(valor);
    // A value outside the enum, such as static_cast<TTipoMovimento>(9), gives an empty QString
    // instead of reading past the array. A negative value becomes a large size_t and is caught the
    // same way.
    if (i >= nomes.size())
        return {};
    // Built as Latin-1 with an explicit length taken from the string_view rather than from a
    // terminator; the names are plain ASCII.
    return QString::fromLatin1(nomes[i].data(), static_cast<qsizetype>(nomes[i].size()));
}

// The enumerator of that exact name, or nothing.
template <typename E> std::optional<E> enumeradorPorNome(QStringView nome) {
    const auto& nomes = NomesEnumeracao<E>::nomes;
    // A linear scan over the names: the first match wins, and its index is the ordinal returned.
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        // The comparison is exact and case-sensitive: "tmRetorno" gives tmRetorno, while
        // "TMRETORNO" or " tmRetorno" give nothing.
        if (nome == QLatin1String(nomes[i].data(), static_cast<qsizetype>(nomes[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}
