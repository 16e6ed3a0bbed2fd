#pragma once

#include "common/Money.h"

#include <QString>

#include <functional>

class TPixCDPSP;

enum TPixCDAmbienteLoc { ambTeste, ambProducao, ambPreProducao };

// The receiver (merchant) of the charges.
class TPixRecebedor {
public:
    const QString& Nome() const { return m_nome; }
    void SetNome(const QString& nome);
    const QString& Cidade() const { return m_cidade; }
    void SetCidade(const QString& cidade);
    const QString& CEP() const { return m_cep; }
    void SetCEP(const QString& cep);
    const QString& UF() const { return m_uf; }
    // Raises "UF inválido: %s" (EPixException) for an unknown state.
    void SetUF(const QString& uf);
    int CodCategoriaComerciante() const { return m_mcc; }
    // Raises "MCC fora da Faixa, 0100-9999" outside 0 and 100..9999.
    void SetCodCategoriaComerciante(int mcc);

    void Clear();
    void Assign(const TPixRecebedor& other);

private:
    QString m_nome;
    QString m_cidade;
    QString m_cep;
    QString m_uf;
    int m_mcc = 0;
};

// The application that uses the API.
struct TPixDadosAutomacao {
    QString CNPJSoftwareHouse;
    QString NomeAplicacao;
    QString NomeSoftwareHouse;
    QString VersaoAplicacao;

    void Clear() { *this = TPixDadosAutomacao(); }
    void Assign(const TPixDadosAutomacao& other) { *this = other; }
};

struct THttpProxy {
    QString Host;
    QString Pass;
    QString Port;
    QString User;

    void Clear() { *this = THttpProxy(); }
    void Assign(const THttpProxy& other) { *this = other; }
};

// The Pix component a PSP client serves: receiver, application data, proxy,
// environment, time-out, the log, and static and dynamic BR Codes.
class TPixCDLoc {
public:
    using QuandoGravarLogFn = std::function<void(const QString& linha, bool& tratado)>;

    explicit TPixCDLoc(QString name = {});
    ~TPixCDLoc();
    TPixCDLoc(const TPixCDLoc&) = delete;
    TPixCDLoc& operator=(const TPixCDLoc&) = delete;

    const QString& Name() const { return m_name; }

    TPixCDAmbienteLoc Ambiente = ambTeste;
    QString ArqLOG;
    int NivelLog = 1;
    int TimeOut = 90000;
    QuandoGravarLogFn QuandoGravarLog;

    TPixDadosAutomacao& DadosAutomacao() { return m_dadosAutomacao; }
    void SetDadosAutomacao(const TPixDadosAutomacao& dados) { m_dadosAutomacao.Assign(dados); }
    THttpProxy& Proxy() { return m_proxy; }
    void SetProxy(const THttpProxy& proxy) { m_proxy.Assign(proxy); }
    TPixRecebedor& Recebedor() { return m_recebedor; }
    void SetRecebedor(const TPixRecebedor& recebedor) { m_recebedor.Assign(recebedor); }

    TPixCDPSP* PSP() const { return m_psp; }
    void SetPSP(TPixCDPSP* psp);
    // Told by a linked client that it is being destroyed.
    void PSPDestruido(TPixCDPSP* psp);

    // One log line; secrets of the linked client are masked here, the one
    // place every line passes.
    void RegistrarLog(const QString& linha, int nivelLog = 1) const;

    QString GerarQRCodeEstatico(Money valor, const QString& infoAdicional = {},
                                const QString& txId = {});
    QString GerarQRCodeEstatico(const QString& chavePix, Money valor,
                                const QString& infoAdicional = {}, const QString& txId = {});
    QString GerarQRCodeDinamico(const QString& location, const QString& txId = {},
                                Money valor = {});

private:
    template <class E>
    [[noreturn]] void DispararExcecao(const E& error, const char* className) const;
    void GravarNoArquivo(const QString& linha) const;

    QString m_name;
    TPixDadosAutomacao m_dadosAutomacao;
    THttpProxy m_proxy;
    TPixRecebedor m_recebedor;
    TPixCDPSP* m_psp = nullptr;
    QString m_pspClassName; // for the log line when the client goes away
};
