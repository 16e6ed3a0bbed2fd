/*
 * Keeps TLS material that the libcurl handles of one worker would otherwise load on every
 * connection: a curl share object per client identity so SSL sessions can be resumed, parsed
 * certificate and key files keyed by their paths, and X509 stores per CA bundle. Cached entries
 * are checked against file size and modification time on each use and read again when these
 * change. preparar installs Preparo::aplicar as the SSL context callback, which puts the cached
 * store, certificate, chain and key into each new context.
 */
#include "pix/PixCacheTls.h"

#include "pix/PixProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <vector>

namespace {

// Lets unique_ptr release OpenSSL objects through their own free functions.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// What tells a file apart from its earlier self: a renewed certificate is
// read again.
QString versionOf(const QString& path)
{
    // Empty for an empty path or a missing file; otherwise path, size and modification time in ms,
    // e.g. "a.pem|1200|" followed by the time.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
           + QString::number(info.lastModified().toMSecsSinceEpoch());
}

BioPtr openFile(const QString& path)
{
    return BioPtr(BIO_new_file(QFile::encodeName(path).constData(), "rb"));
}

// Never prompts: the key's password is the one given, or none.
int givenPassword(char* buffer, int size, int, void* user)
{
    const QByteArray& password = *static_cast<const QByteArray*>(user);
    // Returning 0 gives no password, so an encrypted key then fails to load instead of prompting;
    // a password longer than OpenSSL's buffer is given as none, not truncated.
    if (password.isEmpty() || password.size() > size)
        return 0;
    std::memcpy(buffer, password.constData(), static_cast<std::size_t>(password.size()));
    return static_cast<int>(password.size());
}

// Everything that makes up the client's identity in a handshake, a renewed
// certificate file included: sessions made with one identity are never
// offered under another.
QByteArray identityOf(const HttpTlsMaterial& tls)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& part : {tls.pfx, versionOf(tls.pfxFile).toUtf8(), tls.certificate,
                                   versionOf(tls.certificateFile).toUtf8(), tls.privateKey,
                                   versionOf(tls.privateKeyFile).toUtf8(), tls.keyPassword}) {
        // Each part is preceded by its length, so ("ab", "c") and ("a", "bc") hash differently.
        const qint64 size = part.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(part);
    }
    return hash.result();
}

// The libcurl default CA file, for an exchange that names none.
QString defaultCaFile()
{
    // Looked up once per process through a throwaway handle; empty when curl reports no default.
    static const QString path = [] {
        QString found;
        if (CURL* curl = curl_easy_init()) {
            char* cainfo = nullptr;
            if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &cainfo) == CURLE_OK && cainfo)
                found = QString::fromLocal8Bit(cainfo);
            curl_easy_cleanup(curl);
        }
        return found;
    }();
    return path;
}

} // namespace

struct TPixCacheTls::Compartilhamento {
    CURLSH* share = nullptr;
    std::mutex lock;

    Compartilhamento()
    {
        // Only SSL sessions are shared. If init fails, share stays null and handles get no share.
        share = curl_share_init();
        if (!share)
            return;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Compartilhamento::trancar);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Compartilhamento::destrancar);
        // The callbacks reach the mutex through this pointer, so the object must not move; the
        // cache keeps it behind a unique_ptr.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    ~Compartilhamento()
    {
        if (share)
            curl_share_cleanup(share);
    }

    static void trancar(CURL*, curl_lock_data, curl_lock_access, void* user)
    {
        static_cast<Compartilhamento*>(user)->lock.lock();
    }

    static void destrancar(CURL*, curl_lock_data, void* user)
    {
        static_cast<Compartilhamento*>(user)->lock.unlock();
    }
};

// A client certificate (with the chain that follows it in its file) and its key.
struct TPixCacheTls::Arquivos {
    QString versao;
    X509Ptr certificado;
    std::vector<X509Ptr> cadeia;
    KeyPtr chave;
};

// The trusted CAs of one bundle file.
struct TPixCacheTls::Confianca {
    QString versao;
    StorePtr store;
};

struct TPixCacheTls::Preparo {
    std::shared_ptr<const Arquivos> arquivos; // null: no client certificate
    std::shared_ptr<const Confianca> confianca;

    static CURLcode aplicar(CURL*, void* sslctx, void* user)
    {
        auto* ctx = static_cast<SSL_CTX*>(sslctx);
        const auto* self = static_cast<const Preparo*>(user);
        // set1 adds a reference, so the store stays owned by the cache and can serve many
        // contexts.
        SSL_CTX_set1_cert_store(ctx, self->confianca->store.get());
        if (!self->arquivos)
            return CURLE_OK;
        const Arquivos& a = *self->arquivos;
        if (SSL_CTX_use_certificate(ctx, a.certificado.get()) != 1)
            return CURLE_SSL_CERTPROBLEM;
        // Chain certificates go after the leaf, in file order.
        for (const X509Ptr& extra : a.cadeia) {
            if (SSL_CTX_add1_chain_cert(ctx, extra.get()) != 1)
                return CURLE_SSL_CERTPROBLEM;
        }
        // A key that does not match the certificate fails the handshake here with
        // CURLE_SSL_CERTPROBLEM.
        if (SSL_CTX_use_PrivateKey(ctx, a.chave.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1)
            return CURLE_SSL_CERTPROBLEM;
        return CURLE_OK;
    }
};

TPixCacheTls::TPixCacheTls(bool retomarSessoes) : m_retomarSessoes(retomarSessoes)
{
    initPixProcess();
}

TPixCacheTls::~TPixCacheTls() = default;

CURLSH* TPixCacheTls::compartilhamento(const HttpTlsMaterial& tls)
{
    // With resumption off no share is given and each connection makes a full handshake.
    if (!m_retomarSessoes)
        return nullptr;
    const QByteArray identidade = identityOf(tls);
    std::lock_guard guard(m_mutex);
    // operator[] creates an empty slot for a new identity, filled below; entries are added here
    // and counted by identidades.
    std::unique_ptr<Compartilhamento>& entry = m_porIdentidade[identidade];
    if (!entry)
        entry = std::make_unique<Compartilhamento>();
    return entry->share;
}

std::size_t TPixCacheTls::identidades() const
{
    std::lock_guard guard(m_mutex);
    return m_porIdentidade.size();
}

std::shared_ptr<const TPixCacheTls::Arquivos> TPixCacheTls::arquivos(const HttpTlsMaterial& tls)
{
    // The password is part of the version, so a changed password rereads the files just as a
    // changed file does.
    const QString versao = versionOf(tls.certificateFile) + QLatin1Char('\n') + versionOf(tls.privateKeyFile)
                           + QLatin1Char('\n') + QString::fromLatin1(tls.keyPassword.toBase64());
    const QString chave = tls.certificateFile + QLatin1Char('\n') + tls.privateKeyFile;
    {
        std::lock_guard guard(m_mutex);
        const auto found = m_arquivos.find(chave);
        if (found != m_arquivos.end() && found->second->versao == versao)
            return found->second;
    }
    // Reading happens outside the lock; two threads that miss at once may both read, and the later
    // store wins.
    auto lidos = std::make_shared<Arquivos>();
    lidos->versao = versao;
    BioPtr certificados = openFile(tls.certificateFile);
    BioPtr chavePrivada = openFile(tls.privateKeyFile);
    // Failures return null and are not cached, so the next call tries the files again.
    if (!certificados || !chavePrivada)
        return nullptr;
    // The first certificate in the file is the client's own; every following one is kept as chain.
    lidos->certificado.reset(PEM_read_bio_X509(certificados.get(), nullptr, nullptr, nullptr));
    while (X509* extra = PEM_read_bio_X509(certificados.get(), nullptr, nullptr, nullptr))
        lidos->cadeia.emplace_back(extra);
    QByteArray senha = tls.keyPassword;
    lidos->chave.reset(PEM_read_bio_PrivateKey(chavePrivada.get(), nullptr, &givenPassword, &senha));
    // The read loop ends on an error left in OpenSSL's per-thread queue; clearing it keeps a later
    // unrelated call from seeing it.
    ERR_clear_error();
    if (!lidos->certificado || !lidos->chave)
        return nullptr;
    std::lock_guard guard(m_mutex);
    m_arquivos[chave] = lidos;
    return lidos;
}

std::shared_ptr<const TPixCacheTls::Confianca> TPixCacheTls::confianca(const QString& caBundle)
{
    // An empty bundle means libcurl's default CA file; with none known there is no store and
    // preparar returns null.
    const QString arquivo = caBundle.isEmpty() ? defaultCaFile() : caBundle;
    if (arquivo.isEmpty())
        return nullptr;
    const QString versao = versionOf(arquivo);
    {
        std::lock_guard guard(m_mutex);
        const auto found = m_confianca.find(arquivo);
        if (found != m_confianca.end() && found->second->versao == versao)
            return found->second;
    }
    auto lida = std::make_shared<Confianca>();
    lida->versao = versao;
    lida->store.reset(X509_STORE_new());
    // A missing file (empty version) or a load failure gives null and is not cached.
    if (versao.isEmpty() || !lida->store
        || X509_STORE_load_file(lida->store.get(), QFile::encodeName(arquivo).constData()) != 1) {
        ERR_clear_error();
        return nullptr;
    }
    // As libcurl sets its own store: a CA of the bundle is an anchor even
    // when it is not a root.
    X509_STORE_set_flags(lida->store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    std::lock_guard guard(m_mutex);
    m_confianca[arquivo] = lida;
    return lida;
}

std::shared_ptr<const TPixCacheTls::Preparo> TPixCacheTls::preparar(CURL* curl, const HttpTlsMaterial& tls,
                                                                    const QString& caBundle)
{
    // PFX and in-memory material keep libcurl's own loading.
    if (!tls.pfx.isEmpty() || !tls.pfxFile.isEmpty() || !tls.certificate.isEmpty() || !tls.privateKey.isEmpty()
        || tls.certificateFile.isEmpty() != tls.privateKeyFile.isEmpty())
        return nullptr;
    auto preparo = std::make_shared<Preparo>();
    preparo->confianca = confianca(caBundle);
    if (!preparo->confianca)
        return nullptr;
    // Without certificate files only the trust store is applied.
    if (!tls.certificateFile.isEmpty()) {
        preparo->arquivos = arquivos(tls);
        if (!preparo->arquivos)
            return nullptr;
    }
    // No file for libcurl to read: the trusted CAs come with the context.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &Preparo::aplicar);
    // curl keeps only this raw pointer; the returned shared_ptr has to outlive the handle's
    // transfers.
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, preparo.get());
    return preparo;
}
