#pragma once

#include "boleto/cnab/FluxoCnab.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class TboTitulo;
class TboCobranca;

// The rules of one bank: a table of operations. An operation the bank does
// not offer stays nullptr. Each bank file src/boleto/banks/boCobNNN.cpp
// defines `TboBancoRegras regrasTboBancoNNN();`, which is registered under
// "TboBancoNNN" at start-up.
struct TboBancoRegras {
    QString (*GetNomeBanco)() = nullptr;
    QString (*CalcularDigitoNossoNumero)(const TboTitulo& ATitulo) = nullptr;
    QString (*GetCampoLivreCodigoBarra)(const TboTitulo& ATitulo) = nullptr;
    void (*FormatarBoleto)(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente,
                           QString& ANossoNumero, QString& ACarteira, QString& AEspecieDocumento,
                           QString& AUsoBanco) = nullptr;
    // The bank files, in their streaming form (cnab/ArquivosBanco.h).
    bool (*GerarRemessa)(TboCobranca& ACobranca, FonteTitulos& Titulos,
                         DestinoRegistros& Remessa) = nullptr;
    bool (*LerRetorno)(TboCobranca& ACobranca, LinhasRetorno& Retorno,
                       const ReceberTitulo& Receber) = nullptr;
};

// The registry of rules by class name, "TboBanco" + three-digit code. It is
// filled with every bank file before its first use and only read afterwards;
// registering is for start-up and tests.
namespace RegistroBancos {

// Registers (or replaces) the rules under a class name "TboBancoNNN" and
// returns the rules it replaced, if any. Any other name throws Error.
std::optional<TboBancoRegras> registrar(QStringView nomeClasse, const TboBancoRegras& regras);
// Removes the rules of a class name; returns what was registered.
std::optional<TboBancoRegras> remover(QStringView nomeClasse);

// The rules of a class name, or nullptr.
const TboBancoRegras* localizar(QStringView nomeClasse);
// The rules of a three-digit code, or nullptr.
const TboBancoRegras* localizarCodigo(QStringView codigo);

// Class names of every registered bank, in code order.
QStringList nomesRegistrados();

} // namespace RegistroBancos

// The two messages a caller raises when the bank or its operation is
// missing; "%1" stands for the three-digit code.
struct MensagensRegrasBanco {
    const char16_t* bancoIndisponivel;
    const char16_t* operacaoIndisponivel;
};

inline constexpr MensagensRegrasBanco kMensagensNomeBanco{
    u"O banco %1 não está disponível", u"O nome do banco %1 não está disponível"};
inline constexpr MensagensRegrasBanco kMensagensDigitoNossoNumero{
    u"Os boletos para o banco %1 não estão disponíveis",
    u"O cálculo do dígito do nosso número para o banco %1 não está disponível"};
inline constexpr MensagensRegrasBanco kMensagensCodigoBarra{
    u"Os boletos para o banco %1 não estão disponíveis",
    u"A geração de código de barras para títulos do banco %1 não está disponível"};

// The code under which a bank's rules are looked up: three digits, "000"
// for an empty code.
QString CodigoRegrasBanco(const QString& codigoBanco);

// The code whose rules serve the title: that of the beneficiary's account,
// with 229 served by the rules of 237.
QString CodigoBancoTitulo(const TboTitulo& ATitulo);

// The rules of a three-digit code; throws Error with the bank message.
const TboBancoRegras& RegrasBanco(const QString& codigo, const MensagensRegrasBanco& mensagens);

[[noreturn]] void OperacaoIndisponivel(const QString& codigo,
                                       const MensagensRegrasBanco& mensagens);

// One operation of a bank's rules; throws Error with the caller's message
// when the bank or the operation is missing.
template <typename Operacao>
Operacao OperacaoBanco(const QString& codigo, Operacao TboBancoRegras::*operacao,
                       const MensagensRegrasBanco& mensagens) {
    const Operacao resultado = RegrasBanco(codigo, mensagens).*operacao;
    if (!resultado)
        OperacaoIndisponivel(codigo, mensagens);
    return resultado;
}
