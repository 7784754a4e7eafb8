#pragma once
// The sign-in kept for the next start: only what restoring needs, the
// account's e-mail and its refresh token, in a file that only its owner may
// read, inside a folder only its owner may enter.
#include <QString>
#include <optional>

struct SavedSignIn {
    QString email;
    QString refresh_token;

    // Nothing when there is no saved sign-in. An unreadable file is set
    // aside (".corrupt.<time>") so that the next save does not hide it.
    static std::optional<SavedSignIn> read(const QString& path);
    // Atomic; false (with a console line) when it could not be written.
    bool write(const QString& path) const;
    static void remove(const QString& path);
};
