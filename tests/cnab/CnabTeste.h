/*
 * Shared builders for the CNAB tests. `titulo` fills one TboTitulo with cedente, account, title,
 * payer and address fields, and `preencher` adds numbered copies of it to a TboCobranca with a
 * fixed file date and number. `Registro` builds fixed-width return records by writing texts at
 * 1-based columns. `comCrLf` joins those records into file bytes. `gravar` and `bytes` write and
 * read files on disk, and `dados` builds paths under the directory given by the
 * QUINTREL_CNAB_DADOS macro.
 */
#pragma once

#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "common/DayCount.h"
#include "common/Money.h"
#include "pix/QStringPrinter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace cnab_teste {

// A complete title of the given bank; `n` varies its numbers and names.
inline std::unique_ptr<TboTitulo> titulo(const QString& banco, int n = 1) {
    // Only `n` varies between titles. SeuNumero is NF-(1000+n), NossoNumero is 12345670+n, the
    // value is 123450+n cents, and the payer name and street number also change with n. For n = 1
    // this gives NF-1001, 12345671 and 1234.51, which the error messages in the tests quote.
    auto t = std::make_unique<TboTitulo>();
    TboCedente& cedente = t->Cedente();
    cedente.setTipoInscricao(tiPessoaJuridica);
    cedente.setNumeroCPFCGC(QStringLiteral("12345678000195"));
    cedente.setNome(QStringLiteral("Indústria Exemplo Ltda"));
    cedente.setCodigoCedente(QStringLiteral("123456"));
    cedente.setDigitoCodigoCedente(QStringLiteral("7"));
    TboContaBancaria& conta = cedente.ContaBancaria();
    conta.Banco().setCodigo(banco);
    conta.setCodigoAgencia(QStringLiteral("1234"));
    conta.setDigitoAgencia(QStringLiteral("5"));
    conta.setNumeroConta(QStringLiteral("56789"));
    conta.setDigitoConta(QStringLiteral("0"));
    t->setSeuNumero(QStringLiteral("NF-%1").arg(1000 + n));
    t->setNossoNumero(QStringLiteral("%1").arg(12345670 + n));
    t->setNumeroDocumento(QStringLiteral("DOC%1").arg(n));
    t->setCarteira(QStringLiteral("109"));
    t->setEspecieDocumento(edDuplicataMercantil);
    t->setAceiteDocumento(adNao);
    t->setDataDocumento(DayCount::encode(2026, 12, 1));
    t->setDataVencimento(DayCount::encode(2026, 12, 31));
    t->setValorDocumento(Money::fromCents(123450 + n));
    t->setInstrucoes(
        {QStringLiteral("Não receber após o vencimento"), QStringLiteral("Multa de 2%")});
    TboPessoa& sacado = t->Sacado();
    sacado.setTipoInscricao(tiPessoaFisica);
    sacado.setNumeroCPFCGC(QStringLiteral("98765432100"));
    sacado.setNome(QStringLiteral("José da Conceição %1").arg(n));
    TboEndereco& endereco = sacado.Endereco();
    endereco.setRua(QStringLiteral("Rua São João"));
    endereco.setNumero(QStringLiteral("%1").arg(100 + n));
    endereco.setComplemento(QStringLiteral("apto 2"));
    endereco.setBairro(QStringLiteral("Centro"));
    endereco.setCEP(QStringLiteral("01234567"));
    endereco.setCidade(QStringLiteral("São Paulo"));
    endereco.setEstado(QStringLiteral("SP"));
    return t;
}

// A collection of `quantidade` titles of one bank, dated 13/12/2026 10:20:30.
inline void preencher(TboCobranca& cobranca, const QString& banco, int quantidade) {
    cobranca.setDataArquivo(DayCount::encode(2026, 12, 13, 10, 20, 30));
    cobranca.setNumeroArquivo(42);
    // Titles are numbered from 1, so the i-th title added carries the numbers `titulo` makes for n
    // = i.
    for (int i = 1; i <= quantidade; ++i)
        cobranca.Titulos().Add(*titulo(banco, i));
}

inline QByteArray bytes(const QString& caminho) {
    QFile arquivo(caminho);
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

inline void gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    // WriteOnly truncates an existing QFile, so each call replaces the whole content. If the open
    // fails, nothing is written and no error is reported.
    if (arquivo.open(QIODevice::WriteOnly))
        arquivo.write(conteudo);
}

inline QString dados(const QString& nome)
{
    // QUINTREL_CNAB_DADOS is pasted next to "/" inside QStringLiteral, so it must expand to a
    // string literal.
    return QStringLiteral(QUINTREL_CNAB_DADOS "/") + nome;
}

// A record of a return file: blanks with fields put at their positions.
class Registro {
public:
    // The line starts as `tamanho` blanks, so every column no field sets stays a space.
    explicit Registro(int tamanho) : m_linha(tamanho, u' ') {}
    // `inicio` is the 1-based column used in the layouts. The call overwrites texto.size()
    // characters in place, so em(77, "341") fills columns 77 to 79 (indexes 76 to 78). The width
    // is kept as long as the text ends inside the line. Returning *this lets the calls be chained.
    Registro& em(int inicio, const QString& texto) {
        m_linha.replace(inicio - 1, texto.size(), texto);
        return *this;
    }
    // One byte per character, so the record's byte width equals its column width.
    QByteArray bytes() const { return m_linha.toLatin1(); }
    const QString& texto() const { return m_linha; }

private:
    QString m_linha;
};

// CR LF follows every record, the last one included, so n records of 400 columns give n * 402
// bytes.
inline QByteArray comCrLf(const QList<Registro>& registros) {
    QByteArray conteudo;
    for (const Registro& r : registros)
        conteudo += r.bytes() + "\r\n";
    return conteudo;
}

} // namespace cnab_teste
