/*
 * Keeps the receiver's fields trimmed, cut and checked, and links the component to at most one PSP
 * client in both directions. It also sends every log line through secret masking to a callback
 * and/or an append-only file, and builds static and dynamic BR Code payloads. SetPSP and
 * PSPDestruido, together with the client's SetPixCD and destructor, keep the two pointers
 * consistent. Both BR Code builders refuse to run without the receiver's name and city, and they
 * report every missing field in one exception.
 */
#include "pix/PixCDLoc.h"

#include "common/Errors.h"
#include "pix/BRCode.h"
#include "pix/PixCDPSP.h"
#include "pix/PixChave.h"
#include "pix/PixSecrets.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>

// ---------------------------------------------------------------- receiver

void TPixRecebedor::SetNome(const QString& nome)
{
    // The name is trimmed, cut to 25 characters and then stripped of accents, so a 30-character
    // name keeps only its first 25 characters.
    if (nome != m_nome)
        m_nome = PixRemoverAcentos(nome.trimmed().left(25));
}

void TPixRecebedor::SetCidade(const QString& cidade)
{
    // Same handling as the name, but the city is cut to 15 characters.
    if (cidade != m_cidade)
        m_cidade = PixRemoverAcentos(cidade.trimmed().left(15));
}

void TPixRecebedor::SetCEP(const QString& cep)
{
    if (cep == m_cep)
        return;
    // Only ASCII digits are kept, so "01310-100" is stored as "01310100". Input with no digits
    // stores an empty CEP.
    QString digits;
    for (QChar c : cep) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    m_cep = digits;
}

void TPixRecebedor::SetUF(const QString& uf)
{
    if (uf == m_uf)
        return;
    // The states, the Federal District and EX for a receiver abroad.
    static const std::array<const char*, 28> States = {
        "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
        "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "EX"};
    // An empty value is accepted and clears the state. The list match ignores case, but the value
    // is stored as typed, so "sp" is stored as "sp".
    const QString value = uf.trimmed();
    if (!value.isEmpty()
        && std::none_of(States.begin(), States.end(),
                        [&](const char* s) { return value.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; }))
        throw EPixException(QStringLiteral("UF inválido: %1").arg(value));
    m_uf = value;
}

void TPixRecebedor::SetCodCategoriaComerciante(int mcc)
{
    if (mcc == m_mcc)
        return;
    // Zero means no category. For example, 5812 is stored, while 99 or 10000 throws.
    if (mcc != 0 && (mcc < 100 || mcc > 9999))
        throw EPixException(QStringLiteral("MCC fora da Faixa, 0100-9999"));
    m_mcc = mcc;
}

void TPixRecebedor::Clear()
{
    m_nome.clear();
    m_cidade.clear();
    m_cep.clear();
    m_mcc = 0;
}

void TPixRecebedor::Assign(const TPixRecebedor& other)
{
    m_nome = other.m_nome;
    m_cidade = other.m_cidade;
    m_cep = other.m_cep;
    m_mcc = other.m_mcc;
}

// ---------------------------------------------------------------- component

TPixCDLoc::TPixCDLoc(QString name) : m_name(std::move(name)) {}

TPixCDLoc::~TPixCDLoc()
{
    if (m_psp)
        m_psp->SetPixCD(nullptr);
}

// The link is two-way. The old client is detached only if it still points here. A new client that
// serves another component is first taken from that component, so each client serves one component
// at a time.
void TPixCDLoc::SetPSP(TPixCDPSP* psp)
{
    if (psp == m_psp)
        return;
    RegistrarLog(psp ? QStringLiteral("Atribuindo PSP: ") + psp->ClassName() + QStringLiteral(", Nome: ")
                           + psp->Name()
                     : QStringLiteral("Atribuindo PSP: Nil"),
                 1);
    // The old client is kept because it must be detached after m_psp already names the new one.
    TPixCDPSP* old = m_psp;
    m_psp = psp;
    m_pspClassName = psp ? psp->ClassName() : QString();
    if (old && old->PixCD() == this)
        old->SetPixCD(nullptr);
    if (psp) {
        if (psp->PixCD() && psp->PixCD() != this)
            psp->PixCD()->SetPSP(nullptr);
        psp->SetPixCD(this);
    }
}

void TPixCDLoc::PSPDestruido(TPixCDPSP* psp)
{
    if (psp != m_psp)
        return;
    // The client is past its own destructor: only what it left behind is used.
    m_psp = nullptr;
    RegistrarLog(QStringLiteral("Removendo PSP: ") + m_pspClassName + QStringLiteral(", Nome: ")
                     + psp->Name(),
                 1);
    // The cached name is cleared together with the pointer, so a later SetPSP starts fresh.
    m_pspClassName.clear();
}

// The early return only skips work when there is no callback. When a callback exists, every level
// reaches it, and the level is tested again below for the file.
void TPixCDLoc::RegistrarLog(const QString& linha, int nivelLog) const
{
    // A line nobody reads is not worth masking (the usual case: no file).
    if (!QuandoGravarLog && (ArqLOG.isEmpty() || NivelLog < nivelLog))
        return;
    // Masking happens once, before both the callback and the file see the line. With no client
    // linked, nothing is masked.
    const QString masked = maskSecrets(linha, m_psp ? m_psp->SegredosDoLog() : QStringList{});
    bool tratado = false;
    if (QuandoGravarLog)
        QuandoGravarLog(masked, tratado);
    // The callback can set tratado to stop the file write. For example, with NivelLog 1 a level-3
    // line still reaches the callback but never the file.
    if (!tratado && NivelLog >= nivelLog)
        GravarNoArquivo(masked);
}

// The file is opened, appended to and closed for each line. If it cannot be opened, the line is
// dropped silently.
void TPixCDLoc::GravarNoArquivo(const QString& linha) const
{
    if (ArqLOG.isEmpty())
        return;
    QFile file(ArqLOG);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"));
    // Each line carries a millisecond timestamp and a CRLF ending. toLatin1 turns characters
    // outside Latin-1 into '?'.
    file.write((stamp + QStringLiteral(" - ") + linha).toLatin1() + "\r\n");
}

template <class E>
void TPixCDLoc::DispararExcecao(const E& error, const char* className) const
{
    RegistrarLog(QString::fromLatin1(className) + QStringLiteral(": ") + error.message(), 1);
    // The error is logged at level 1 before it is thrown, so every such failure also appears in
    // the log.
    throw error;
}

QString TPixCDLoc::GerarQRCodeEstatico(Money valor, const QString& infoAdicional, const QString& txId)
{
    if (!m_psp)
        DispararExcecao(EPixException(QStringLiteral("Componente PSP não atribuido")), "EPixException");
    // This overload uses the key configured on the linked client.
    return GerarQRCodeEstatico(m_psp->ChavePIX(), valor, infoAdicional, txId);
}

QString TPixCDLoc::GerarQRCodeEstatico(const QString& chavePix, Money valor,
                                       const QString& infoAdicional, const QString& txId)
{
    RegistrarLog(QStringLiteral("GerarQRCodeEstatico( ") + valor.toString(2) + QStringLiteral(", ")
                     + chavePix + QStringLiteral(", ") + infoAdicional + QStringLiteral(", ") + txId
                     + QStringLiteral(" )"),
                 1);
    // All checks run before anything is thrown, so one exception lists every missing field, one
    // per CRLF-ended line.
    QString erros;
    if (m_recebedor.Nome().isEmpty())
        erros += QStringLiteral("Nome do Recebedor não informado\r\n");
    if (m_recebedor.Cidade().isEmpty())
        erros += QStringLiteral("Cidade do Recebedor não informada\r\n");
    // A blank key and a key of unknown type give different messages.
    if (chavePix.trimmed().isEmpty())
        erros += QStringLiteral("Chave Pix não informada\r\n");
    else if (DetectarTipoChave(chavePix) == tchNenhuma)
        erros += QStringLiteral("Chave Pix inválida\r\n");
    if (!erros.isEmpty())
        DispararExcecao(EPixException(erros), "EPixException");

    TPixBRCodeEstatico code;
    code.setMerchantName(m_recebedor.Nome());
    code.setMerchantCity(m_recebedor.Cidade());
    code.setPostalCode(m_recebedor.CEP());
    code.setChavePix(chavePix);
    code.setTransactionAmount(valor);
    code.setInfoAdicional(infoAdicional);
    code.setTxId(txId);
    const QString payload = code.AsString();
    RegistrarLog(QStringLiteral("   ") + payload, 1);
    return payload;
}

QString TPixCDLoc::GerarQRCodeDinamico(const QString& location, const QString& txId, Money valor)
{
    QString line = QStringLiteral("GerarQRCodeDinamico( ") + location;
    if (!txId.trimmed().isEmpty())
        line += QStringLiteral(", ") + txId;
    if (valor > Money())
        line += QStringLiteral(", ") + valor.toString(2);
    RegistrarLog(line + QStringLiteral(" )"), 1);
    QString erros;
    if (m_recebedor.Nome().isEmpty())
        erros += QStringLiteral("Nome do Recebedor não informado\r\n");
    if (m_recebedor.Cidade().isEmpty())
        erros += QStringLiteral("Cidade do Recebedor não informada\r\n");
    if (!erros.isEmpty())
        DispararExcecao(EPixException(erros), "EPixException");

    TPixBRCodeDinamico code;
    code.setMerchantName(m_recebedor.Nome());
    code.setMerchantCity(m_recebedor.Cidade());
    code.setPostalCode(m_recebedor.CEP());
    code.setURL(location);
    // The txId goes into the code only when it is not blank. The amount is always set, even when
    // it is zero.
    if (!txId.trimmed().isEmpty())
        code.setTxId(txId);
    code.setTransactionAmount(valor);
    const QString payload = code.AsString();
    RegistrarLog(QStringLiteral("   ") + payload, 1);
    return payload;
}
