#pragma once
// The MD5 of a month file kept up to date as it is appended to: the hash
// state covers the text before the closing bracket, which an append leaves
// in place and extends, so the whole file's digest never needs a pass over
// the month again. Copyable; libcrypto's state can be copied, Qt's cannot.
#include <QByteArray>
#include <QString>
#include <memory>

struct evp_md_ctx_st;

class MonthMd5 {
public:
    MonthMd5();
    MonthMd5(const MonthMd5& other);
    MonthMd5& operator=(const MonthMd5& other);
    MonthMd5(MonthMd5&&) noexcept = default;
    MonthMd5& operator=(MonthMd5&&) noexcept = default;
    ~MonthMd5();

    void add(const char* data, qint64 size);
    void add(const QByteArray& bytes) { add(bytes.constData(), bytes.size()); }
    // Lower-case hex digest of what was added followed by tail; the state
    // itself stays as it was.
    QString hex_with(const QByteArray& tail) const;

private:
    struct Free {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> _ctx;
};
