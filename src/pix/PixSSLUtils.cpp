/*
 * Holds at most one OpenSSL private key in Impl. The load methods replace it, and PEM export and
 * CSR creation need it. Key loading reads PEM through a memory BIO, taking the pass phrase from
 * the password-hand-over callback. Both output paths write into a memory BIO and copy its contents
 * out before the BIO is freed. Without a loaded key, both output paths throw EPixException instead
 * of touching OpenSSL.
 */
#include "pix/PixSSLUtils.h"

#include "common/Errors.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

// Pass-phrase callback that hands over the given password and never prompts.
int passwordCallback(char* buffer, int size, int, void* user)
{
    // At most size bytes are copied. An empty password hands over zero bytes.
    const auto* password = static_cast<const QByteArray*>(user);
    const int length = static_cast<int>(std::min<qsizetype>(password->size(), size));
    std::copy_n(password->constData(), length, buffer);
    return length;
}

// Adapts an OpenSSL free function to a unique_ptr deleter, so BIOs and requests are freed on every
// exit path, including throws.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ReqPtr = std::unique_ptr<X509_REQ, Deleter<X509_REQ, X509_REQ_free>>;

QByteArray bioText(BIO* bio)
{
    // The pointer refers to the BIO's own buffer, so its bytes are copied into the QByteArray
    // before the BIO goes away.
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

[[noreturn]] void keyNotLoaded()
{
    throw EPixException(QStringLiteral("%1 Key not loaded").arg(QStringLiteral("Private")));
}

} // namespace

struct TPixSSLUtils::Impl {
    EVP_PKEY* key = nullptr;
};

TPixSSLUtils::TPixSSLUtils() : m_impl(std::make_unique<Impl>()) {}

TPixSSLUtils::~TPixSSLUtils()
{
    Clear();
}

void TPixSSLUtils::Clear()
{
    // EVP_PKEY_free accepts null, so Clear() can run when no key is loaded.
    EVP_PKEY_free(m_impl->key);
    m_impl->key = nullptr;
}

bool TPixSSLUtils::HasPrivateKey() const
{
    return m_impl->key != nullptr;
}

bool TPixSSLUtils::LoadPrivateKeyFromFile(const QString& path, const QByteArray& password)
{
    QFile file(path);
    // An unreadable file returns false before LoadPrivateKey runs, so any key already loaded stays
    // loaded.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadPrivateKey(file.readAll(), password);
}

bool TPixSSLUtils::LoadPrivateKey(const QByteArray& pem, const QByteArray& password)
{
    // The old key is dropped first, so a failed load leaves no key at all.
    Clear();
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return false;
    // Copied because the callback takes a non-const void*.
    QByteArray pass = password;
    m_impl->key = PEM_read_bio_PrivateKey(bio.get(), nullptr, &passwordCallback, &pass);
    return m_impl->key != nullptr;
}

QByteArray TPixSSLUtils::PrivateKeyAsPEM() const
{
    if (!m_impl->key)
        keyNotLoaded();
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Written unencrypted: no cipher and no pass phrase are given.
    PEM_write_bio_PrivateKey(bio.get(), m_impl->key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio.get());
}

QByteArray TPixSSLUtils::CreateCSR(const TPixCSRSubject& subject) const
{
    if (!m_impl->key)
        keyNotLoaded();
    ReqPtr req(X509_REQ_new());
    // Version value 0 is the only one PKCS#10 defines.
    X509_REQ_set_version(req.get(), 0);
    X509_NAME* name = X509_REQ_get_subject_name(req.get());
    // Empty fields are left out. The present ones are appended in the order called: CN, O, OU, L,
    // ST, C.
    const auto add = [name](const char* field, const QString& value) {
        if (value.isEmpty())
            return;
        const QByteArray utf8 = value.toUtf8();
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(utf8.constData()),
                                   static_cast<int>(utf8.size()), -1, 0);
    };
    add("CN", subject.commonName);
    add("O", subject.organization);
    add("OU", subject.organizationalUnit);
    add("L", subject.locality);
    add("ST", subject.state);
    add("C", subject.country);
    // The request carries the public half of the loaded key and is signed with its private half.
    if (X509_REQ_set_pubkey(req.get(), m_impl->key) != 1
        || X509_REQ_sign(req.get(), m_impl->key, EVP_sha512()) <= 0)
        throw EPixException(QStringLiteral("Erro ao assinar a requisição de certificado"));
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509_REQ(bio.get(), req.get());
    return bioText(bio.get());
}
