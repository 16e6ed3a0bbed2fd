/*
 * Shared machinery of the CNAB readers and writers. A remittance is written as header records
 * built from the first title, then each title's detail records built by a callable the title
 * source runs, then trailers. Each record's count of earlier records follows from its position
 * alone. A return is read past its header, and each detail line is parsed through a field table
 * into one reused working title handed to a receiver. List adapters and small conversions of
 * inscription codes, tax numbers and addresses complete it.
 */
#include "boleto/cnab/CnabComum.h"

#include "boleto/BancoRegras.h"
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "common/Cnpj.h"
#include "common/Errors.h"

#include <QStringBuilder>

// Fields are applied in table order, so a later field writing the same member overrides an earlier
// one.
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

// Throws with both of the title's numbers so the rejected title can be found.
void OcorrenciaInvalida(const TboTitulo& titulo) {
    throw Error(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                    .arg(titulo.NossoNumero(), titulo.SeuNumero()));
}

void MontarArquivo(DestinoRegistros& destino, const TboCobranca& cobranca, FonteTitulos& titulos,
                   const BancoArquivo& banco, const LayoutArquivo& layout) {
    // Each title's records stand at a place known from its index alone, so
    // the source may make them on other threads.
    const int cabecalhos = int(layout.cabecalhos.size());
    const int porTitulo = int(layout.detalhes.size());
    // The collection and bank are captured by pointer and the layout by value. The callable is
    // stored by the source, and these pointers are only valid while MontarArquivo runs. montarCom
    // must come before primeiro() below, since it must be set before any title is read.
    titulos.montarCom([cobranca = &cobranca, banco = &banco, layout, cabecalhos,
                       porTitulo](const TboTitulo& titulo, int indice) {
        // Each title is checked as its records are made, so a title of another bank throws when
        // its turn comes.
        layout.exigirBanco(titulo, *banco);
        QStringList registros;
        registros.reserve(porTitulo);
        // The count of records before this title's first record. With one header and one detail,
        // index 4 gives 1 + 4 = 5, so its record is numbered 6.
        int antes = cabecalhos + indice * porTitulo;
        for (const Layout& registro : layout.detalhes) {
            const ContextoRemessa contexto{*cobranca, titulo, *banco, indice, antes++};
            registros.append(MontarRegistro(registro, layout.tamanho, contexto));
        }
        return registros;
    });
    // The first title is also needed for the header and trailer fields. The source keeps it valid
    // to the end.
    const TboTitulo* primeiro = titulos.primeiro();
    if (!primeiro)
        throw Error(QStringLiteral(
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // Checked here too, since the header is written before any title's builder runs.
    layout.exigirBanco(*primeiro, banco);
    int gravados = 0;
    // Header and trailer records use the running count as their records-before. Headers get index
    // 0 and trailers get the title count.
    const auto gravar = [&](const Layout& registro, int indice) {
        const ContextoRemessa contexto{cobranca, *primeiro, banco, indice, gravados};
        destino.gravar(MontarRegistro(registro, layout.tamanho, contexto));
        ++gravados;
    };
    for (const Layout& registro : layout.cabecalhos)
        gravar(registro, 0);
    int quantidade = 0;
    // The records arrive already built. Adding porTitulo keeps gravados equal to the antes the
    // builder computed for the next title.
    while (titulos.proximo()) {
        for (const QString& registro : titulos.registros())
            destino.gravar(registro);
        gravados += porTitulo;
        ++quantidade;
    }
    for (const Layout& registro : layout.rodapes)
        gravar(registro, quantidade);
}

void ExigirRetornoComLinhas(LinhasRetorno& retorno) {
    if (!retorno.linha())
        throw Error(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

// The return stands at its header, so the first avancar skips it. The loop runs only while a line
// exists after the current one, so the last line is never read. Lines not starting with "1" are
// skipped.
void LerDetalhes400(LinhasRetorno& retorno, TboTitulo& trabalho,
                    std::span<const CampoLeitura> campos, const ReceberTitulo& receber) {
    retorno.avancar();
    while (retorno.linha(1)) {
        const QString& linha = *retorno.linha();
        if (linha.startsWith(u'1')) {
            LerCampos(campos, linha, trabalho);
            // The receiver gets the working title itself, whose fields the next line overwrites.
            receber(trabalho);
        }
        retorno.avancar();
    }
}

// The receiver appends to the collection's titles, which were emptied first.
bool LerRetornoDaLista(LerRetornoEmFluxo ler, TboCobranca& cobranca, const QStringList& retorno) {
    cobranca.Titulos().Clear();
    LinhasDaLista fonte(retorno);
    LinhasRetorno linhas(fonte);
    return ler(cobranca, linhas, AcrescentarA(cobranca.Titulos()));
}

// The list is emptied first, so only the new records remain in it.
bool GerarRemessaNaLista(GerarRemessaEmFluxo gerar, TboCobranca& cobranca, QStringList& remessa) {
    remessa.clear();
    TitulosDaLista titulos(cobranca.Titulos());
    RegistrosNaLista destino(remessa);
    return gerar(cobranca, titulos, destino);
}

// tiOutro, and any value outside the switch, gives "03".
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

// The two blanks are always added, so an empty complement leaves a trailing blank.
QString EnderecoCompleto(const TboTitulo& titulo) {
    const TboEndereco& endereco = titulo.Sacado().Endereco();
    // Built in one allocation rather than one per part.
    return QString(endereco.Rua() % u' ' % endereco.Numero() % u' ' % endereco.Complemento());
}
