/*
 * Generates throwaway EC P-256 certificates with OpenSSL and writes them as owner-only PEM files.
 * create makes a self-signed CA, then a server leaf and a client leaf signed by it, and writes all
 * six files. issueClient, issueServer and signCertificateRequest later reload the CA certificate
 * and key from those files to sign more leaves. Keys, certificates, requests and BIOs are held in
 * unique_ptr with their matching OpenSSL free function. Checked failures throw std::runtime_error,
 * except in signCertificateRequest, which answers an empty array.
 */
#include "StandinPki.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

// Turns an OpenSSL free function into a unique_ptr deleter, so each handle below is freed on every
// exit path, including throws.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ReqPtr = std::unique_ptr<X509_REQ, Deleter<X509_REQ, X509_REQ_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Every checked failure in this file ends here, with the step's name after the "standin pki: "
// prefix.
[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("standin pki: ") + what);
}

KeyPtr newKey()
{
    // EVP_EC_gen returns null when the curve or the provider is unavailable; that is the only
    // failure checked here.
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        fail("key generation");
    return key;
}

void setRandomSerial(X509* cert)
{
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    // Clearing the top bit keeps the 128-bit serial positive as an ASN.1 INTEGER, so it fits in 16
    // bytes with no sign byte.
    bytes[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    // The serial is written into the certificate's own INTEGER, so the temporary BIGNUM can be
    // freed right after.
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer and the subject certificate are both given so that values such as "hash" for the
    // key identifier can be worked out from the certificate's key.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        fail("extension");
    // X509_add_ext stores its own copy, so the extension made here is freed at once.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Valid from `startSeconds` (relative to now) until `days` days from now.
CertPtr makeCertificate(X509_NAME* subject, EVP_PKEY* publicKey, X509* issuer, int days, long startSeconds = -3600)
{
    CertPtr cert(X509_new());
    // Version field 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    setRandomSerial(cert.get());
    // notBefore defaults to an hour back, so the certificate is already valid when it is issued.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), startSeconds);
    // notAfter is `days` from now; for example 30 days gives 2592000 seconds, and a negative count
    // puts it in the past.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * days);
    X509_set_subject_name(cert.get(), subject);
    // With no issuer the certificate names itself as issuer, which is what create needs for the
    // self-signed CA.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : subject);
    X509_set_pubkey(cert.get(), publicKey);
    return cert;
}

X509_NAME* nameWithCommonName(const char* commonName)
{
    X509_NAME* name = X509_NAME_new();
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("PSP de teste"), -1, -1, 0);
    // Only the common name is UTF-8, so a caller's name with accents survives; country and
    // organisation are fixed ASCII.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return name;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        fail("write");
    // Permissions are narrowed to the owner after writing, because the same routine writes the
    // private keys.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer; the QByteArray copies it before the BIO is freed
    // by the caller.
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

QByteArray certificatePem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    return bioBytes(bio.get());
}

QByteArray keyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The private key is written unencrypted (no cipher, no password), so later loads need no
    // passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioBytes(bio.get());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array; the PEM readers then return null, which the
    // callers check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CertPtr loadCertificate(const QString& path)
{
    const QByteArray pem = readFile(path);
    // Parses from an in-memory copy of the file, so a missing file only surfaces as a null
    // certificate.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

KeyPtr loadKey(const QString& path)
{
    const QByteArray pem = readFile(path);
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

// A leaf certificate signed by the CA for the given subject and key.
CertPtr issueLeaf(X509_NAME* subject, EVP_PKEY* publicKey, X509* ca, EVP_PKEY* caKey, int days,
                  const char* extendedUsage, const char* altNames, long startSeconds = -3600)
{
    // Validity comes from makeCertificate; the extensions below mark a non-CA key for signing and
    // key agreement, with the usage the caller names.
    CertPtr cert = makeCertificate(subject, publicKey, ca, days, startSeconds);
    addExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), ca, NID_key_usage, "critical,digitalSignature,keyAgreement");
    addExtension(cert.get(), ca, NID_ext_key_usage, extendedUsage);
    if (altNames)
        addExtension(cert.get(), ca, NID_subject_alt_name, altNames);
    // SHA-256 with the CA's key; a result of 0 or less means the signature failed.
    if (X509_sign(cert.get(), caKey, EVP_sha256()) <= 0)
        fail("sign");
    return cert;
}

} // namespace

StandinPki StandinPki::create(const QString& folder, const QString& clientCommonName)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    // The six paths are fixed names in the folder, so a second create in the same folder
    // overwrites the earlier PKI.
    StandinPki pki{dir.filePath(QStringLiteral("ca.pem")),     dir.filePath(QStringLiteral("ca.key")),
                   dir.filePath(QStringLiteral("server.pem")), dir.filePath(QStringLiteral("server.key")),
                   dir.filePath(QStringLiteral("client.pem")), dir.filePath(QStringLiteral("client.key"))};

    KeyPtr caKey = newKey();
    X509_NAME* caName = nameWithCommonName("AC de teste do PSP");
    CertPtr ca = makeCertificate(caName, caKey.get(), nullptr, 30);
    X509_NAME_free(caName);
    // The CA is its own issuer here, and is signed only after all three extensions are added,
    // because signing covers them.
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) <= 0)
        fail("sign ca");

    KeyPtr serverKey = newKey();
    X509_NAME* serverName = nameWithCommonName("localhost");
    CertPtr server = issueLeaf(serverName, serverKey.get(), ca.get(), caKey.get(), 30, "serverAuth",
                               "IP:127.0.0.1,DNS:localhost");
    X509_NAME_free(serverName);

    KeyPtr clientKey = newKey();
    const QByteArray clientCn = clientCommonName.toUtf8();
    X509_NAME* clientName = nameWithCommonName(clientCn.constData());
    CertPtr client = issueLeaf(clientName, clientKey.get(), ca.get(), caKey.get(), 30, "clientAuth", nullptr);
    X509_NAME_free(clientName);

    // Files are written only after all three certificates are made, so a throw during generation
    // writes none of them.
    writeFile(pki.caCertificate, certificatePem(ca.get()));
    writeFile(pki.caKey, keyPem(caKey.get()));
    writeFile(pki.serverCertificate, certificatePem(server.get()));
    writeFile(pki.serverKey, keyPem(serverKey.get()));
    writeFile(pki.clientCertificate, certificatePem(client.get()));
    writeFile(pki.clientKey, keyPem(clientKey.get()));
    return pki;
}

namespace {

// A leaf signed by the PKI's CA, written as <name>.pem and <name>.key.
std::pair<QString, QString> issueFromCa(const StandinPki& pki, const QString& folder, const QString& name,
                                        const char* extendedUsage, const QByteArray& altNames, bool expired)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    CertPtr ca = loadCertificate(pki.caCertificate);
    KeyPtr authorityKey = loadKey(pki.caKey);
    if (!ca || !authorityKey)
        fail("load ca");
    // Each call makes a fresh key pair. With `expired`, days is −1 and the start is −172800 s, so
    // the leaf runs from two days ago to one day ago.
    KeyPtr key = newKey();
    const QByteArray cn = name.toUtf8();
    X509_NAME* subject = nameWithCommonName(cn.constData());
    // An expired one ended yesterday, after a day of validity.
    CertPtr leaf = issueLeaf(subject, key.get(), ca.get(), authorityKey.get(), expired ? -1 : 30, extendedUsage,
                             altNames.isEmpty() ? nullptr : altNames.constData(), expired ? -2L * 24 * 3600 : -3600);
    X509_NAME_free(subject);
    const std::pair<QString, QString> paths{dir.filePath(name + QStringLiteral(".pem")),
                                            dir.filePath(name + QStringLiteral(".key"))};
    writeFile(paths.first, certificatePem(leaf.get()));
    writeFile(paths.second, keyPem(key.get()));
    return paths;
}

} // namespace

std::pair<QString, QString> StandinPki::issueClient(const QString& folder, const QString& name,
                                                   ClientValidity validity) const
{
    // Client leaves carry no subject alternative names.
    return issueFromCa(*this, folder, name, "clientAuth", {}, validity == ClientValidity::Expired);
}

std::pair<QString, QString> StandinPki::issueServer(const QString& folder, const QString& name,
                                                    const QString& altNames) const
{
    // An empty altNames becomes a null pointer in issueFromCa, so the leaf then has no subject
    // alternative name extension.
    return issueFromCa(*this, folder, name, "serverAuth", altNames.toLatin1(), false);
}

QByteArray signCertificateRequest(const QByteArray& csrPem, const QString& caCertificate,
                                  const QString& caKey, int days)
{
    BioPtr bio(BIO_new_mem_buf(csrPem.constData(), static_cast<int>(csrPem.size())));
    // Any parse failure, bad signature or missing CA file ends in an empty array, never a throw
    // from these checks.
    ReqPtr req(PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr));
    if (!req)
        return {};
    KeyPtr publicKey(X509_REQ_get_pubkey(req.get()));
    // Checking the request against its own public key proves the requester holds the matching
    // private key.
    if (!publicKey || X509_REQ_verify(req.get(), publicKey.get()) != 1)
        return {};
    CertPtr ca = loadCertificate(caCertificate);
    KeyPtr key = loadKey(caKey);
    if (!ca || !key)
        return {};
    // The subject is taken from the request unchanged, and the leaf is always a client certificate
    // without alternative names.
    CertPtr cert = issueLeaf(X509_REQ_get_subject_name(req.get()), publicKey.get(), ca.get(), key.get(),
                             days, "clientAuth", nullptr);
    return certificatePem(cert.get());
}
