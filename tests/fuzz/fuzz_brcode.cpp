// The BR Code builders' inputs as `quintrel-boleto brcode` takes them: the
// input is lines of UTF-8 text, in order key, name, city, postal code,
// amount, txid, additional info and URL (missing lines are empty). Both the
// static and the dynamic code are built from them. EPixException is an
// answer; a payload that does not parse back as data objects of at most 99
// bytes with a matching CRC is a finding, as are crashes and undefined
// behaviour.
#include "common/Errors.h"
#include "common/Money.h"
#include "pix/BRCode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

enum Linha { Chave, Nome, Cidade, Cep, Valor, TxId, Info, Url, Linhas };

// A two-digit decimal at `p`, or -1.
int doisDigitos(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The data objects of `bytes` cover it exactly; `aninhados` names the ids
// whose values are data objects themselves.
bool objetosValidos(QByteArrayView bytes, std::initializer_list<int> aninhados) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes.size() - i < 4)
            return false;
        const int id = doisDigitos(bytes.data() + i);
        const int tamanho = doisDigitos(bytes.data() + i + 2);
        if (id < 0 || tamanho < 0 || bytes.size() - i - 4 < tamanho)
            return false;
        const QByteArrayView valor = bytes.sliced(i + 4, tamanho);
        for (int aninhado : aninhados)
            if (id == aninhado && !objetosValidos(valor, {}))
                return false;
        i += 4 + tamanho;
    }
    return true;
}

void conferir(const TPixBRCode& codigo) {
    QByteArray payload;
    try {
        payload = codigo.AsUtf8();
    } catch (const EPixException&) {
        return;
    }
    const qsizetype semCrc = payload.size() - 4;
    const bool valido = payload.size() >= 8 && payload.sliced(semCrc - 4, 4) == "6304" &&
                        objetosValidos(payload, {26, 62}) &&
                        payload.sliced(semCrc) ==
                            QByteArray::number(CRC16CCITT(payload.first(semCrc)), 16)
                                .toUpper()
                                .rightJustified(4, '0') &&
                        codigo.AsString().toUtf8() == payload;
    if (!valido)
        std::abort();
}

void preencher(TPixBRCode& codigo, const QList<QString>& linhas, Money valor) {
    codigo.setMerchantName(linhas[Nome]);
    codigo.setMerchantCity(linhas[Cidade]);
    codigo.setPostalCode(linhas[Cep]);
    codigo.setTransactionAmount(valor);
    codigo.setTxId(linhas[TxId]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    QList<QString> linhas;
    for (const QByteArray& linha :
         QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho))
             .split('\n'))
        linhas.append(QString::fromUtf8(linha));
    linhas.resize(Linhas);
    const std::optional<Money> valor =
        linhas[Valor].isEmpty() ? Money() : Money::parse(linhas[Valor]);
    if (!valor)
        return 0;

    TPixBRCodeEstatico estatico;
    preencher(estatico, linhas, *valor);
    estatico.setChavePix(linhas[Chave]);
    estatico.setInfoAdicional(linhas[Info]);
    conferir(estatico);

    TPixBRCodeDinamico dinamico;
    preencher(dinamico, linhas, *valor);
    dinamico.setURL(linhas[Url]);
    conferir(dinamico);
    return 0;
}
