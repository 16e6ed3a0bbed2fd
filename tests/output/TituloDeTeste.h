/*
 * Builds one fully filled title in a new TboTitulo that the caller owns. It has a corporate
 * beneficiary with its account and agreement codes, a carteira, document and due dates, a value,
 * and an individual payer with a complete address. Only the bank code is a parameter, so the same
 * title can be run through each bank's rules. Tests then change single fields on the returned
 * object to reach their other cases.
 */
#pragma once

#include "boleto/TboTitulo.h"
#include "common/DayCount.h"
#include "common/Money.h"

#include <memory>

// A complete title of bank 341: agency 1234, account 56789, carteira 109,
// nosso número 12345678, R$ 1.234,56 due on 10/01/2027.
inline std::unique_ptr<TboTitulo> tituloDeTeste(const QString& banco = QStringLiteral("341"))
{
    auto t = std::make_unique<TboTitulo>();
    TboCedente& cedente = t->Cedente();
    cedente.setNome(QStringLiteral("Quintrel Comércio Ltda"));
    cedente.setRazaoSocial(QStringLiteral("Quintrel Comércio Ltda"));
    cedente.setTipoInscricao(tiPessoaJuridica);
    cedente.setNumeroCPFCGC(QStringLiteral("12345678000195"));
    cedente.setCodigoCedente(QStringLiteral("12345"));
    cedente.setDigitoCodigoCedente(QStringLiteral("6"));
    cedente.setCodigoConvenio(QStringLiteral("1234567"));
    TboContaBancaria& conta = cedente.ContaBancaria();
    conta.Banco().setCodigo(banco);
    conta.setCodigoAgencia(QStringLiteral("1234"));
    conta.setDigitoAgencia(QStringLiteral("5"));
    conta.setNumeroConta(QStringLiteral("56789"));
    conta.setDigitoConta(QStringLiteral("0"));
    t->setCarteira(QStringLiteral("109"));
    t->setNossoNumero(QStringLiteral("12345678"));
    t->setNumeroDocumento(QStringLiteral("NF9"));
    t->setDataDocumento(DayCount::encode(2026, 12, 11));
    t->setDataVencimento(DayCount::encode(2027, 1, 10));
    t->setValorDocumento(Money::fromCents(123456));
    TboPessoa& sacado = t->Sacado();
    sacado.setNome(QStringLiteral("Maria da Silva"));
    // An individual payer, so the document prints under the CPF mask as 123.456.789-09.
    sacado.setTipoInscricao(tiPessoaFisica);
    sacado.setNumeroCPFCGC(QStringLiteral("12345678909"));
    sacado.Endereco().setRua(QStringLiteral("Rua das Flores"));
    sacado.Endereco().setNumero(QStringLiteral("100"));
    sacado.Endereco().setComplemento(QStringLiteral("apto 1"));
    sacado.Endereco().setBairro(QStringLiteral("Centro"));
    sacado.Endereco().setCidade(QStringLiteral("Curitiba"));
    sacado.Endereco().setEstado(QStringLiteral("PR"));
    sacado.Endereco().setCEP(QStringLiteral("80010000"));
    return t;
}
