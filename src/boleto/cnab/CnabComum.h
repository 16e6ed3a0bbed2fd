#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/cnab/CampoCnab.h"
#include "boleto/cnab/FluxoCnab.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <span>
#include <string>
#include <utility>

class TboCobranca;
class TboTitulo;

// A text over a static literal of a code table, without copying it.
inline QString Estatico(const char16_t* texto) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(texto),
                                static_cast<qsizetype>(std::char_traits<char16_t>::length(texto)));
}

// One row of a code table of a layout.
template <typename Chave, typename Valor> struct Codigo {
    Chave chave;
    Valor valor;
};

template <typename Chave, typename Valor>
std::optional<Valor> ProcurarCodigo(std::span<const Codigo<Chave, Valor>> tabela, Chave chave) {
    for (const auto& linha : tabela)
        if (linha.chave == chave)
            return linha.valor;
    return std::nullopt;
}

// One field of a return record and where it goes in the working title.
struct CampoLeitura {
    int inicio;
    int largura;
    void (*ler)(TboTitulo& titulo, QStringView campo);
};

// The text of a field read into the working title: its current text when
// equal, so that a value repeated on every line (account, holder, wallet)
// is one shared string rather than one allocation per title.
inline QString TextoLido(const QString& atual, QStringView campo) {
    return atual == campo ? atual : campo.toString();
}

// Reads the fields of a table from a line into the title.
void LerCampos(std::span<const CampoLeitura> campos, QStringView linha, TboTitulo& titulo);

// Whether the title's account is of the bank (its code as three digits).
bool DoBanco(const TboTitulo& titulo, const BancoArquivo& banco);

// "Titulo não pertence ao banco %s - %s" unless the title's account is of
// the writer's bank.
void ExigirBancoDoTitulo(const TboTitulo& titulo, const BancoArquivo& banco);

// "Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s".
[[noreturn]] void OcorrenciaInvalida(const TboTitulo& titulo);

// The layouts of a file: header records, the records of each title, trailer
// records, and the check every title passes before its records are built.
struct LayoutArquivo {
    int tamanho;
    std::span<const Layout> cabecalhos;
    std::span<const Layout> detalhes;
    std::span<const Layout> rodapes;
    void (*exigirBanco)(const TboTitulo& titulo, const BancoArquivo& banco);
};

// The records of every title of the source, in order, to the destination;
// "Não há títulos para gerar arquivo remessa..." when there is none.
void MontarArquivo(DestinoRegistros& destino, const TboCobranca& cobranca, FonteTitulos& titulos,
                   const BancoArquivo& banco, const LayoutArquivo& layout);

// "O retorno está vazio. Não há dados para processar".
void ExigirRetornoComLinhas(LinhasRetorno& retorno);

// The CNAB 400 detail records: the lines from the second to the last but
// one whose first character is "1", the return standing at its header.
// Each is read into the working title, which then goes to the receiver.
void LerDetalhes400(LinhasRetorno& retorno, TboTitulo& trabalho,
                    std::span<const CampoLeitura> campos, const ReceberTitulo& receber);

// A streaming reader or writer used on lists, as the registry's bank
// operations take them: the reader empties the collection's titles and appends
// a copy of each title read; the writer replaces the lines with the records
// of the collection's titles.
using LerRetornoEmFluxo = bool (*)(TboCobranca&, LinhasRetorno&, const ReceberTitulo&);
using GerarRemessaEmFluxo = bool (*)(TboCobranca&, FonteTitulos&, DestinoRegistros&);
bool LerRetornoDaLista(LerRetornoEmFluxo ler, TboCobranca& cobranca, const QStringList& retorno);
bool GerarRemessaNaLista(GerarRemessaEmFluxo gerar, TboCobranca& cobranca, QStringList& remessa);

// Inscription type codes of the holder's tax number.
QString Inscricao400(TTipoInscricao tipo);
TTipoInscricao InscricaoDoRetorno(QStringView codigo, QStringView fisica, QStringView juridica);

// The beneficiary's and the payer's tax number as an inscription field
// carries it: letters and digits upper-cased, punctuation dropped, so that
// an alphanumeric CNPJ keeps its letters; a CPF or a numeric CNPJ passes
// unchanged.
QString NumeroInscricaoCedente(const ContextoRemessa& contexto);
QString NumeroInscricaoSacado(const ContextoRemessa& contexto);

// Street, number and complement separated by one blank.
QString EnderecoCompleto(const TboTitulo& titulo);

inline constexpr QStringView kCabecalhoRetorno400 = u"02RETORNO01COBRANCA";
