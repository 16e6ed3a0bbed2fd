#include "boleto/cnab/CnabComum.h"

#include "boleto/BancoRegras.h"
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "common/Cnpj.h"
#include "common/Errors.h"

#include <QStringBuilder>

void LerCampos(std::span<const CampoLeitura> campos, QStringView linha, TboTitulo& titulo) {
    for (const CampoLeitura& campo : campos)
        campo.ler(titulo, CampoRetorno(linha, campo.inicio, campo.largura));
}

bool DoBanco(const TboTitulo& titulo, const BancoArquivo& banco) {
    // A stored code is already three digits; only an empty one needs the rule.
    const QString& codigo = titulo.Cedente().ContaBancaria().Banco().Codigo();
    return codigo == banco.codigo || CodigoRegrasBanco(codigo) == banco.codigo;
}

void ExigirBancoDoTitulo(const TboTitulo& titulo, const BancoArquivo& banco) {
    if (!DoBanco(titulo, banco))
        throw Error(QStringLiteral("Titulo não pertence ao banco %1 - %2")
                        .arg(banco.codigo.toString(), banco.nome.toString()));
}

void OcorrenciaInvalida(const TboTitulo& titulo) {
    throw Error(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                    .arg(titulo.NossoNumero(), titulo.SeuNumero()));
}

void MontarArquivo(QStringList& linhas, const TboCobranca& cobranca, const BancoArquivo& banco,
                   const LayoutArquivo& layout) {
    linhas.clear();
    const TboTituloList& titulos = cobranca.Titulos();
    const int quantidade = titulos.Count();
    if (quantidade == 0)
        throw Error(QStringLiteral(
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    linhas.reserve(static_cast<qsizetype>(layout.cabecalhos.size() + layout.rodapes.size()) +
                   static_cast<qsizetype>(quantidade) *
                       static_cast<qsizetype>(layout.detalhes.size()));
    const TboTitulo& primeiro = titulos.Items(0);
    layout.exigirBanco(primeiro, banco);
    const auto acrescentar = [&](const Layout& registro, const TboTitulo& titulo, int indice) {
        const ContextoRemessa contexto{cobranca, titulo, banco, indice,
                                       static_cast<int>(linhas.size())};
        linhas.append(MontarRegistro(registro, layout.tamanho, contexto));
    };
    for (const Layout& registro : layout.cabecalhos)
        acrescentar(registro, primeiro, 0);
    for (int i = 0; i < quantidade; ++i) {
        const TboTitulo& titulo = titulos.Items(i);
        layout.exigirBanco(titulo, banco);
        for (const Layout& registro : layout.detalhes)
            acrescentar(registro, titulo, i);
    }
    for (const Layout& registro : layout.rodapes)
        acrescentar(registro, primeiro, quantidade);
}

void ExigirRetornoComLinhas(const QStringList& retorno) {
    if (retorno.isEmpty())
        throw Error(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

void LerDetalhes400(TboCobranca& cobranca, const QStringList& retorno, TboTitulo& trabalho,
                    std::span<const CampoLeitura> campos) {
    for (qsizetype i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno[i];
        if (!linha.startsWith(u'1'))
            continue;
        LerCampos(campos, linha, trabalho);
        cobranca.Titulos().Add(trabalho);
    }
}

QString Inscricao400(TTipoInscricao tipo) {
    switch (tipo) {
    case tiPessoaFisica:
        return QStringLiteral("01");
    case tiPessoaJuridica:
        return QStringLiteral("02");
    case tiOutro:
        break;
    }
    return QStringLiteral("03");
}

TTipoInscricao InscricaoDoRetorno(QStringView codigo, QStringView fisica, QStringView juridica) {
    if (codigo == fisica)
        return tiPessoaFisica;
    if (codigo == juridica)
        return tiPessoaJuridica;
    return tiOutro;
}

QString NumeroInscricaoCedente(const ContextoRemessa& contexto) {
    return Cnpj::Normalizar(contexto.titulo.Cedente().NumeroCPFCGC());
}

QString NumeroInscricaoSacado(const ContextoRemessa& contexto) {
    return Cnpj::Normalizar(contexto.titulo.Sacado().NumeroCPFCGC());
}

QString EnderecoCompleto(const TboTitulo& titulo) {
    const TboEndereco& endereco = titulo.Sacado().Endereco();
    // Built in one allocation rather than one per part.
    return QString(endereco.Rua() % u' ' % endereco.Numero() % u' ' % endereco.Complemento());
}
