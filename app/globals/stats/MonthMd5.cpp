/*
 * Keeps a running MD5 in an OpenSSL context that each object owns; add feeds it, and hex_with
 * finishes a copy, because a finished context takes no more data.
 */
#include "app/globals/stats/MonthMd5.h"
#include <openssl/evp.h>

void MonthMd5::Free::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

MonthMd5::MonthMd5() : _ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(_ctx.get(), EVP_md5(), nullptr); }

MonthMd5::MonthMd5(const MonthMd5& other) : _ctx(EVP_MD_CTX_new()) { EVP_MD_CTX_copy_ex(_ctx.get(), other._ctx.get()); }

MonthMd5& MonthMd5::operator=(const MonthMd5& other) {
    if (this != &other) EVP_MD_CTX_copy_ex(_ctx.get(), other._ctx.get());
    return *this;
}

MonthMd5::~MonthMd5() = default;

void MonthMd5::add(const char* data, qint64 size) {
    // A negative size would turn into a huge size_t, so it adds nothing, like zero.
    if (size > 0) EVP_DigestUpdate(_ctx.get(), data, size_t(size));
}

QString MonthMd5::hex_with(const QByteArray& tail) const {
    MonthMd5 done(*this);
    done.add(tail);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(done._ctx.get(), out, &size);
    // An MD5 has 16 bytes, so the text has 32 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), int(size)).toHex());
}
