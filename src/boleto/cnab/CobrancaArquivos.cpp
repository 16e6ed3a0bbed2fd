// The collection's remittance and return files: the file itself here, the
// records in the operations of the bank's rules.
#include "boleto/BancoRegras.h"
#include "boleto/TboCobranca.h"
#include "boleto/cnab/ArquivoLinhas.h"
#include "boleto/cnab/CnabComum.h"
#include "common/Errors.h"

#include <QFileInfo>

namespace {

constexpr MensagensRegrasBanco kMensagensRemessa{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"A geração de arquivo remessa para o banco %1 não está disponível"};
constexpr MensagensRegrasBanco kMensagensRetorno{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"O processamento de arquivo retorno do banco %1 não está disponível"};

// The layout of a return by the length of its first line, and its bank.
QString bancoDoRetorno(TboCobranca& cobranca, const QString& cabecalho) {
    if (cabecalho.size() == 240) {
        cobranca.setLayoutArquivo(laCNAB240);
        if (CampoRetorno(cabecalho, 143, 1) != u"2")
            throw Error(
                cobranca.NomeArquivo() +
                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        return CampoRetorno(cabecalho, 1, 3).toString();
    }
    if (cabecalho.size() == 400) {
        cobranca.setLayoutArquivo(laCNAB400);
        if (!cabecalho.startsWith(kCabecalhoRetorno400))
            throw Error(
                cobranca.NomeArquivo() +
                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        return CampoRetorno(cabecalho, 77, 3).toString();
    }
    cobranca.setLayoutArquivo(laOutro);
    throw Error(
        cobranca.NomeArquivo() +
        QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
}

} // namespace

bool TboCobranca::GerarRemessa() {
    if (fTitulos->Count() == 0)
        throw Error(QStringLiteral(
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    if (fTipoMovimento != tmRemessa && fTipoMovimento != tmRemessaTeste)
        fTipoMovimento = tmRemessa;
    const QString codigo =
        CodigoRegrasBanco(fTitulos->Items(0).Cedente().ContaBancaria().Banco().Codigo());
    const auto gerar = OperacaoBanco(codigo, &TboBancoRegras::GerarRemessa, kMensagensRemessa);
    QStringList remessa;
    const bool gerado = gerar(*this, remessa);
    if (gerado)
        GravarLinhas(fNomeArquivo, remessa);
    return gerado;
}

bool TboCobranca::LerRetorno() {
    fTitulos->Clear();
    if (!QFileInfo(fNomeArquivo).isFile())
        throw Error(QStringLiteral("O arquivo %1 não foi localizado").arg(fNomeArquivo));
    const QStringList retorno = LerLinhas(fNomeArquivo);
    if (retorno.size() < 3)
        return false;
    const QString codigo = CodigoRegrasBanco(bancoDoRetorno(*this, retorno.first()));
    fTipoMovimento = tmRetorno;
    const auto ler = OperacaoBanco(codigo, &TboBancoRegras::LerRetorno, kMensagensRetorno);
    // The bank's own answer: a bank that reads nothing says so.
    return ler(*this, retorno);
}
