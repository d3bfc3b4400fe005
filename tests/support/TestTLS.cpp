/*
 * Builds a two-step certificate chain with OpenSSL: a self-signed CA, and a server certificate
 * signed with the CA's key. make() goes from keys to CA certificate, server certificate and PEM
 * file, and the server certificate needs the finished CA before it. create() hands out an object
 * only when every step succeeded. On failure make() just returns, and the destructor releases
 * whatever exists by then. Only the CA certificate is written to disk; the keys stay in memory.
 */
#include "tests/support/TestTLS.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace test_support {

namespace {

// 604800 seconds counted from creation. As the start is set 3600 seconds back, the full span is 7
// days and 1 hour.
constexpr long kValiditySeconds = 7 * 24 * 60 * 60;

// Takes the earliest entry off OpenSSL's error queue, even when error is null. With an empty queue
// the text stands alone.
void setError(std::string* error, std::string text) {
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        text += ": ";
        text += reason;
    }
    if (error)
        *error = std::move(text);
}

// The issuer serves values derived from it, such as the authority key identifier; for a
// self-signed certificate both pointers are the same. X509_add_ext stores a copy, so the local
// extension is freed whether or not adding worked.
bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

/// A certificate for `key` named `commonName`, not yet signed or extended. `issuer` empty: self-issued.
X509* newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    X509* certificate = X509_new();
    if (!certificate)
        return nullptr;
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7F; // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    // The version field counts from zero, so 2 means X.509 v3, which extensions require. The start
    // an hour back tolerates a verifier whose clock runs slightly behind.
    bool ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) &&
              X509_set_version(certificate, 2) && X509_gmtime_adj(X509_getm_notBefore(certificate), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(certificate), kValiditySeconds) &&
              X509_set_pubkey(certificate, key);
    BN_free(number);
    X509_NAME* subject = X509_get_subject_name(certificate);
    ok = ok &&
         X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                    reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // The subject must be filled in by now, because a self-issued certificate copies it as its
    // issuer.
    ok = ok && X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : subject);
    if (!ok) {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}

// path is set only on success, so the destructor never unlinks a file that was not completed;
// failures after mkstemp remove the file here.
bool writeTemporaryPEM(X509* certificate, std::string& path) {
    std::error_code ignored;
    std::string pattern =
        (std::filesystem::temp_directory_path(ignored) / "zemo-wave-test-ca-XXXXXX").string();
    // mkstemp replaces the X characters in place, so pattern holds the real file name from here
    // on.
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return false;
    FILE* file = ::fdopen(descriptor, "w");
    if (!file) {
        ::close(descriptor);
        ::unlink(pattern.c_str());
        return false;
    }
    bool written = PEM_write_X509(file, certificate) == 1;
    // fclose comes first so that the file is closed even after a failed write. Its result counts
    // because buffered data may fail to reach the disk only at this point.
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        ::unlink(pattern.c_str());
        return false;
    }
    path = std::move(pattern);
    return true;
}

// The pid separates processes running at once and the counter separates objects within one:
// process 4711 gets names ending in "4711-1", then "4711-2".
std::string uniqueName(const char* prefix) {
    static std::atomic<int> counter{0};
    return std::string(prefix) + " " + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

} // namespace

std::unique_ptr<TestTLS> TestTLS::create(std::string* error) {
    std::unique_ptr<TestTLS> tls(new TestTLS());
    if (!tls->make(error))
        return nullptr;
    return tls;
}

bool TestTLS::make(std::string* error) {
    caKey_ = EVP_EC_gen("P-256");
    serverKey_ = EVP_EC_gen("P-256");
    if (!caKey_ || !serverKey_) {
        setError(error, "cannot make the test keys");
        return false;
    }

    caCertificate_ = newCertificate(caKey_, uniqueName("ZEMO Wave Test CA"), nullptr);
    // Signing comes last because the signature covers the extensions. X509_sign returns the
    // signature's size, hence the test for more than 0.
    bool ok = caCertificate_ &&
              addExtension(caCertificate_, caCertificate_, NID_basic_constraints, "critical,CA:TRUE") &&
              addExtension(caCertificate_, caCertificate_, NID_key_usage, "critical,keyCertSign,cRLSign") &&
              addExtension(caCertificate_, caCertificate_, NID_subject_key_identifier, "hash") &&
              X509_sign(caCertificate_, caKey_, EVP_sha256()) > 0;
    if (!ok) {
        setError(error, "cannot make the test CA certificate");
        return false;
    }

    serverCertificate_ = newCertificate(serverKey_, "127.0.0.1", caCertificate_);
    // "keyid:always" takes the CA's subject key identifier and fails if there is none, so the CA
    // must already carry that extension.
    ok = serverCertificate_ &&
         addExtension(serverCertificate_, caCertificate_, NID_basic_constraints, "CA:FALSE") &&
         addExtension(serverCertificate_, caCertificate_, NID_key_usage,
                      "critical,digitalSignature,keyEncipherment") &&
         addExtension(serverCertificate_, caCertificate_, NID_ext_key_usage, "serverAuth") &&
         addExtension(serverCertificate_, caCertificate_, NID_subject_alt_name,
                      "IP:127.0.0.1,IP:::1,DNS:localhost") &&
         addExtension(serverCertificate_, caCertificate_, NID_subject_key_identifier, "hash") &&
         addExtension(serverCertificate_, caCertificate_, NID_authority_key_identifier, "keyid:always") &&
         X509_sign(serverCertificate_, caKey_, EVP_sha256()) > 0;
    if (!ok) {
        setError(error, "cannot make the test server certificate");
        return false;
    }

    if (!writeTemporaryPEM(caCertificate_, caFile_)) {
        setError(error, "cannot write the test CA file");
        return false;
    }
    return true;
}

// The OpenSSL free functions accept null, so this also works for an object that make() left half
// built.
TestTLS::~TestTLS() {
    if (!caFile_.empty())
        ::unlink(caFile_.c_str());
    X509_free(serverCertificate_);
    EVP_PKEY_free(serverKey_);
    X509_free(caCertificate_);
    EVP_PKEY_free(caKey_);
}

} // namespace test_support
