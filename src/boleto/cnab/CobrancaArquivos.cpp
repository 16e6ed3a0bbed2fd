// The collection's remittance and return files: the file itself here, the
// records in the operations of the bank's rules.
#include "boleto/BancoRegras.h"
#include "boleto/TboCobranca.h"
#include "boleto/cnab/ArquivoLinhas.h"
#include "boleto/cnab/CnabComum.h"
#include "common/Errors.h"

#include <QFileInfo>

namespace {

// Both message sets take the bank code as %1.
constexpr MensagensRegrasBanco kMensagensRemessa{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"A geração de arquivo remessa para o banco %1 não está disponível"};
constexpr MensagensRegrasBanco kMensagensRetorno{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"O processamento de arquivo retorno do banco %1 não está disponível"};

// The layout of a return by the length of its first line, and its bank.
QString bancoDoRetorno(TboCobranca& cobranca, const QString& cabecalho) {
    // A 240-character header means CNAB240. Position 143 must be "2", and the bank code is taken
    // from positions 1-3.
    if (cabecalho.size() == 240) {
        cobranca.setLayoutArquivo(laCNAB240);
        if (CampoRetorno(cabecalho, 143, 1) != u"2")
            throw Error(
                cobranca.NomeArquivo() +
                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        return CampoRetorno(cabecalho, 1, 3).toString();
    }
    // A 400-character header must open with the return prefix, and its bank code is taken from
    // positions 77-79.
    if (cabecalho.size() == 400) {
        cobranca.setLayoutArquivo(laCNAB400);
        if (!cabecalho.startsWith(kCabecalhoRetorno400))
            throw Error(
                cobranca.NomeArquivo() +
                QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        return CampoRetorno(cabecalho, 77, 3).toString();
    }
    // The layout is recorded as laOutro before throwing, so the collection shows it after the
    // error.
    cobranca.setLayoutArquivo(laOutro);
    throw Error(
        cobranca.NomeArquivo() +
        QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
}

} // namespace

bool TboCobranca::GerarRemessa() {
    TitulosDaLista titulos(*fTitulos);
    return GerarRemessa(titulos);
}

// The bank of the first title picks the bank operation for the whole file. Each title is still
// checked by the bank's own writer.
bool TboCobranca::GerarRemessa(FonteTitulos& titulos) {
    const TboTitulo* primeiro = titulos.primeiro();
    if (!primeiro)
        throw Error(QStringLiteral(
            "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // A movement already set to a remittance type, including the test one, is kept; anything else
    // becomes tmRemessa.
    if (fTipoMovimento != tmRemessa && fTipoMovimento != tmRemessaTeste)
        fTipoMovimento = tmRemessa;
    const QString codigo = CodigoRegrasBanco(primeiro->Cedente().ContaBancaria().Banco().Codigo());
    const auto gerar = OperacaoBanco(codigo, &TboBancoRegras::GerarRemessa, kMensagensRemessa);
    RegistrosNoArquivo remessa(fNomeArquivo);
    const bool gerado = gerar(*this, titulos, remessa);
    // The file is completed only when the bank reports success.
    if (gerado)
        remessa.concluir();
    return gerado;
}

// The collection's titles are emptied, then each title read is appended.
bool TboCobranca::LerRetorno() {
    fTitulos->Clear();
    return LerRetorno(AcrescentarA(*fTitulos));
}

bool TboCobranca::LerRetorno(const ReceberTitulo& receber) {
    if (!QFileInfo(fNomeArquivo).isFile())
        throw Error(QStringLiteral("O arquivo %1 não foi localizado").arg(fNomeArquivo));
    LinhasDoArquivo fonte(fNomeArquivo);
    LinhasRetorno retorno(fonte);
    // A file of fewer than three lines returns false without an error, since a header, a detail
    // and a trailer are needed.
    if (!retorno.linha(2))
        return false;
    // bancoDoRetorno also records the layout and throws on a header it does not recognise.
    const QString codigo = CodigoRegrasBanco(bancoDoRetorno(*this, *retorno.linha()));
    // The movement type is set only after the header is accepted.
    fTipoMovimento = tmRetorno;
    const auto ler = OperacaoBanco(codigo, &TboBancoRegras::LerRetorno, kMensagensRetorno);
    // The bank's own answer: a bank that reads nothing says so.
    return ler(*this, retorno, receber);
}
