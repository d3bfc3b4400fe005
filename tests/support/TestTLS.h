#pragma once

#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <string>

namespace test_support {

/// A throw-away certificate authority and a server certificate it signed for 127.0.0.1, ::1 and
/// localhost. The CA certificate is written to a temporary PEM file (for SSL_CERT_FILE), removed with the
/// object.
class TestTLS {
public:
    /// None, and *error, when a key, certificate or the file cannot be made.
    static std::unique_ptr<TestTLS> create(std::string* error = nullptr);

    TestTLS(const TestTLS&) = delete;
    TestTLS& operator=(const TestTLS&) = delete;
    ~TestTLS();

    /// Path of the CA certificate in PEM.
    const std::string& caFile() const { return caFile_; }
    /// Owned by this object; OpenSSL users that keep them take their own reference.
    X509* serverCertificate() const { return serverCertificate_; }
    EVP_PKEY* serverKey() const { return serverKey_; }

private:
    TestTLS() = default;
    bool make(std::string* error);

    EVP_PKEY* caKey_ = nullptr;
    X509* caCertificate_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCertificate_ = nullptr;
    std::string caFile_;
};

} // namespace test_support
