#pragma once

// What the monitor benchmarks share: the stand-in PSP run as its own
// process, so that the figures of the benchmark's process are the monitor's
// alone; the stand-in ERP and its login; the process's memory as the kernel
// counts it.

#include "StandinErp.h"
#include "StandinPki.h"

#include "erp/ConnectionSetup.h"
#include "erp/ErpConnection.h"
#include "pix/PixHttpClient.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <stdexcept>

inline const QByteArray BenchClientId = "bench-cliente";
inline const QByteArray BenchClientSecret = "bench-segredo";
inline const QString BenchUser = QStringLiteral("BENCH");
inline const QString BenchPassword = QStringLiteral("bench-senha");

// The stand-in PSP on 127.0.0.1 in production mode (client certificate),
// serving the charges of a file made beforehand.
class BenchPsp {
public:
    BenchPsp(const StandinPki& pki, const QString& pkiFolder, const QString& chargesFile) : m_pki(pki)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUINTREL_PSP_CLIENT_ID"), QString::fromUtf8(BenchClientId));
        env.insert(QStringLiteral("QUINTREL_PSP_CLIENT_SECRET"), QString::fromUtf8(BenchClientSecret));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QUINTREL_PSP_STANDIN_BIN),
                        {QStringLiteral("--producao"), QStringLiteral("--pasta"), pkiFolder, QStringLiteral("--dados"),
                         chargesFile});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
            throw std::runtime_error("stand-in PSP did not start");
        m_url = QString::fromUtf8(m_process.readLine()).trimmed();
    }

    ~BenchPsp()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    BenchPsp(const BenchPsp&) = delete;
    BenchPsp& operator=(const BenchPsp&) = delete;

    const QString& url() const { return m_url; }

    // An admin request (JSON body), with the client certificate the PSP
    // demands; the answer's body.
    QByteArray admin(const QString& method, const QString& path, const QByteArray& body = {}) const
    {
        HttpClient client;
        client.caBundle = m_pki.caCertificate;
        client.tls.certificateFile = m_pki.clientCertificate;
        client.tls.privateKeyFile = m_pki.clientKey;
        client.body = body;
        client.contentType = QStringLiteral("application/json");
        client.perform(method, m_url + path);
        return client.responseBody;
    }

private:
    const StandinPki& m_pki;
    QProcess m_process;
    QString m_url;
};

// A stand-in ERP file with the demo data but no titles, whose accounts
// collect through the PSP client of the PKI.
inline void createBenchErp(const QString& path, const StandinPki& pki)
{
    StandinErp::createDatabase(path);
    StandinErp::addUser(path, BenchUser, BenchPassword);
    StandinErp::addDemoData(path);
    StandinErp::execute(path, QStringLiteral("delete from tavro_fin_titulo_receber"));
    StandinErp::execute(path, QStringLiteral("update tavro_fin_parametros_cobranca set qr_code_client_id = '%1', "
                                             "qr_code_client_secret = '%2', qr_code_caminho_certificado = '%3', "
                                             "qr_code_caminho_arq_key = '%4'")
                                  .arg(QString::fromUtf8(BenchClientId), QString::fromUtf8(BenchClientSecret),
                                       pki.clientCertificate, pki.clientKey));
}

// The benchmark user's login to an ERP file, with the connection set-up.
inline std::unique_ptr<ErpConnection> openBenchLogin(const QString& erpFile)
{
    ErpSettings settings;
    settings.setAlias(QStringLiteral("BENCH"), QStringLiteral("sqlite:") + erpFile);
    auto login = std::make_unique<ErpConnection>(settings);
    login->Params().setValue(ErpParameters::Database, QStringLiteral("BENCH"));
    login->Params().setValue(ErpParameters::UserName, BenchUser);
    login->Params().setValue(ErpParameters::Password, BenchPassword);
    login->Params().setValue(ErpParameters::DefaultCompany, QStringLiteral("1"));
    login->setAfterConnect(runConnectionSetup);
    login->Open();
    return login;
}

// A size line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
inline double processMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Starts the peak (VmHWM) afresh from the current resident size, so that it
// covers only what follows; false where the kernel does not allow it.
inline bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
