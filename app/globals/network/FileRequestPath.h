#pragma once
// Which file of the user data folder an HTTP request path names, if any.
// A request path is the route ("/files") followed by one of the shared
// areas: a file directly in "exports", "modules" or "stats", or one of
// "favorites.json", "shooters.json" and "settings.json". The path is
// percent-decoded once; dot segments, empty segments, backslashes, NUL,
// drive letters and anything whose real target (symlinks resolved) leaves
// its area are refused, and so are the lock, the sign-in and the cloud
// settings whatever else the path says.
#include <QString>
#include <QStringList>

namespace FileRequestPath {
inline constexpr const char* ROUTE = "/files";
// The areas below the route: a prefix ending in "/" is a folder whose files
// are shared; any other is one shared file.
QStringList allowed_prefixes();
// The absolute canonical path of the regular file that `encoded_path` (the
// request target's path, percent-encoded as sent) names inside `user_dir`,
// or "" when the request is refused.
QString resolve(const QByteArray& encoded_path, const QString& user_dir);
}
