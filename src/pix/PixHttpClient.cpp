/*
 * Carries one HTTPS exchange on a single libcurl easy handle. perform() resets the handle and
 * applies every request field, including proxy, credentials, TLS material, headers and method. It
 * then runs the transfer while the onHeader and onBody callbacks fill the answer fields through
 * Impl's back-pointer to the client. When cacheTls is set, it supplies pre-parsed TLS objects and
 * a session-sharing handle; otherwise libcurl reads the certificate files itself. After a transfer
 * error, the answer fields hold status 500, libcurl's error text and nothing else.
 */
#include "pix/PixHttpClient.h"

#include "pix/PixProcess.h"
#include "pix/PixCacheTls.h"


#include <curl/curl.h>

#include <string>

// The key password is not considered: only a PFX, certificate or key, as a blob or a file, makes
// the material non-empty.
bool HttpTlsMaterial::isEmpty() const
{
    return pfx.isEmpty() && pfxFile.isEmpty() && certificate.isEmpty() && certificateFile.isEmpty()
           && privateKey.isEmpty() && privateKeyFile.isEmpty();
}

struct HttpClient::Impl {
    CURL* curl = nullptr;
    HttpClient* owner = nullptr;

    // The whole chunk is always taken. Returning fewer bytes than given would make libcurl abort
    // the transfer.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Impl*>(user);
        self->owner->responseBody.append(data, static_cast<qsizetype>(size * count));
        return size * count;
    }

    // Every response of a transfer passes here (interim answers, a proxy's
    // CONNECT): a status line starts the header list afresh.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Impl*>(user);
        const std::size_t length = size * count;
        // Header bytes are decoded as Latin-1, and the trailing CR/LF is removed before the line
        // is examined.
        QString line = QString::fromLatin1(data, static_cast<qsizetype>(length));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("HTTP/"))) {
            self->owner->responseHeaders.clear();
            self->owner->responseBody.clear();
            // section(' ', 2) keeps everything from the third field onward, so "HTTP/1.1 404 Not
            // Found" gives "Not Found". A status line with no phrase gives an empty string.
            self->owner->reasonPhrase = line.section(QLatin1Char(' '), 2);
        } else if (!line.isEmpty()) {
            self->owner->responseHeaders.append(line);
        }
        return length;
    }
};

namespace {

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void appendHeader(Slist& list, const QByteArray& line)
{
    // curl_slist_append returns the new list head, or null on failure. On failure the old list
    // stays owned by the Slist. On success the head is re-owned without freeing the nodes that the
    // new head still links to.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

curl_blob blobOf(const QByteArray& data)
{
    curl_blob blob{};
    blob.data = const_cast<char*>(data.constData());
    blob.len = static_cast<std::size_t>(data.size());
    // CURL_BLOB_COPY makes libcurl copy the bytes during curl_easy_setopt, so neither the blob
    // struct nor the QByteArray needs to outlive that call.
    blob.flags = CURL_BLOB_COPY;
    return blob;
}

// The client certificate and key as libcurl reads them itself.
void setClientMaterial(CURL* curl, const HttpTlsMaterial& tls, const QByteArray& pfxPath, const QByteArray& certPath,
                       const QByteArray& keyPath)
{
    // A PFX, whether as a blob or a file, takes precedence: any separate certificate and key are
    // then ignored.
    if (!tls.pfx.isEmpty() || !tls.pfxFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "P12");
        if (!tls.pfx.isEmpty()) {
            curl_blob blob = blobOf(tls.pfx);
            curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &blob);
        } else {
            curl_easy_setopt(curl, CURLOPT_SSLCERT, pfxPath.constData());
        }
        return;
    }
    if (!tls.certificate.isEmpty()) {
        // An in-memory certificate is DER. An in-memory key is DER unless privateKeyIsPem is set.
        curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "DER");
        curl_blob blob = blobOf(tls.certificate);
        curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &blob);
    } else if (!tls.certificateFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSLCERT, certPath.constData());
    }
    if (!tls.privateKey.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, tls.privateKeyIsPem ? "PEM" : "DER");
        curl_blob blob = blobOf(tls.privateKey);
        curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &blob);
    } else if (!tls.privateKeyFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_SSLKEY, keyPath.constData());
    }
}

} // namespace

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>())
{
    // Process-wide library set-up must come before curl_easy_init.
    initPixProcess();
    m_impl->curl = curl_easy_init();
    m_impl->owner = this;
}

HttpClient::~HttpClient()
{
    if (m_impl->curl)
        curl_easy_cleanup(m_impl->curl);
}

void HttpClient::clear()
{
    headers.clear();
    body.clear();
    contentType.clear();
    tls = HttpTlsMaterial{};
}

bool HttpClient::perform(const QString& method, const QString& url)
{
    // The answer fields are reset first so that no part of the previous exchange survives a failed
    // one.
    statusCode = 0;
    reasonPhrase.clear();
    responseHeaders.clear();
    responseBody.clear();
    socketError = 0;
    transportError.clear();

    CURL* curl = m_impl->curl;
    curl_easy_reset(curl);
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray methodBytes = method.toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only https is allowed, including for a URL written without a scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_DEFAULT_PROTOCOL, "https");
    // HTTP/2 has no reason phrase, and error answers take their title from it.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Redirects are not followed: a 3xx answer is returned as it came.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The body is kept exactly as received, still compressed if the server compressed it.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, m_impl.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_impl.get());

    if (timeoutMs > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        // The whole transfer gets twice the connect limit. For example, timeoutMs 5000 gives 5 s
        // to connect and 10 s in all.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 2L * timeoutMs);
    }

    // With host "proxy" and port "3128" this yields "proxy:3128". With either part empty, only the
    // host is used.
    const QByteArray proxyBytes = proxy.host.isEmpty() || proxy.port.isEmpty()
                                      ? proxy.host.toUtf8()
                                      : (proxy.host + QLatin1Char(':') + proxy.port).toUtf8();
    const QByteArray proxyUser = proxy.user.toUtf8();
    const QByteArray proxyPass = proxy.pass.toUtf8();
    // No proxy host means no proxy: an empty one also keeps libcurl from
    // taking one from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxyBytes.constData());
    if (!proxy.host.isEmpty() && !proxy.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPass.constData());
    }
    const QByteArray userBytes = userName.toUtf8();
    const QByteArray passBytes = password.toUtf8();
    if (!userName.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, userBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, passBytes.constData());
    }

    // TLS client material and trusted CAs: parsed once per worker when it
    // keeps a cache, otherwise read from their files by libcurl. A key
    // password is always set so that OpenSSL never prompts on a terminal.
    const std::shared_ptr<const TPixCacheTls::Preparo> preparo =
        cacheTls ? cacheTls->preparar(curl, tls, caBundle) : nullptr;
    // File paths are handed to libcurl in the local 8-bit encoding.
    const QByteArray caBytes = caBundle.toLocal8Bit();
    const QByteArray pfxPath = tls.pfxFile.toLocal8Bit();
    const QByteArray certPath = tls.certificateFile.toLocal8Bit();
    const QByteArray keyPath = tls.privateKeyFile.toLocal8Bit();
    // Without a prepared result from the cache, the CA bundle and client material are given to
    // libcurl as files or blobs to read itself.
    if (!preparo) {
        if (!caBundle.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caBytes.constData());
        setClientMaterial(curl, tls, pfxPath, certPath, keyPath);
    }
    curl_easy_setopt(curl, CURLOPT_KEYPASSWD, tls.keyPassword.constData());
    // The handle keeps a share across a reset: it is attached for this
    // exchange only and let go right after.
    CURLSH* share = cacheTls ? cacheTls->compartilhamento(tls) : nullptr;
    curl_easy_setopt(curl, CURLOPT_SHARE, share);

    // Each caller header becomes one list entry. A Content-Type header is added only when there is
    // both a body and a type.
    Slist headerList;
    for (const QString& line : headers)
        appendHeader(headerList, line.toUtf8());
    if (!body.isEmpty() && !contentType.isEmpty())
        appendHeader(headerList, "Content-Type: " + contentType.toUtf8());
    // An empty "Expect:" stops libcurl from sending "Expect: 100-continue" and waiting before it
    // uploads a body.
    appendHeader(headerList, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());

    // A GET with a body falls to the last branch and is sent as a custom GET carrying that body.
    if (method == QLatin1String("GET") && body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == QLatin1String("HEAD")) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        // The size is set explicitly so that libcurl never measures the body with strlen, which
        // matters for bodies holding zero bytes. The body is read during the transfer, so it must
        // not change until perform returns.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        // CUSTOMREQUEST replaces the verb that POSTFIELDS implies, so PUT, PATCH or DELETE send
        // the body under their own name.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, methodBytes.constData());
    }

    const CURLcode rc = curl_easy_perform(curl);
    // The share is detached even on failure, so the next exchange decides its share afresh.
    if (share)
        curl_easy_setopt(curl, CURLOPT_SHARE, nullptr);
    long osErrno = 0;
    // The OS error is read even on success, so socketError reflects the last socket-level failure.
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
    socketError = osErrno;
    if (rc != CURLE_OK) {
        // 500 stands for "no HTTP answer". The callbacks may have filled answer fields before the
        // failure, so those are cleared again.
        statusCode = 500;
        reasonPhrase.clear();
        responseHeaders.clear();
        responseBody.clear();
        transportError = QString::fromUtf8(curl_easy_strerror(rc));
        return false;
    }
    long code = 0;
    // Takes the code of the last response, so an interim 100 or a proxy's CONNECT answer is not
    // reported.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    statusCode = static_cast<int>(code);
    return true;
}
