#pragma once
// The plain sentence the account page shows for an error code of the cloud's
// authentication service (codes such as "EMAIL_EXISTS" or
// "WEAK_PASSWORD : Password should be at least 6 characters").
#include <QString>

namespace CloudErrorText {
QString sentence(const QString& code);
inline constexpr const char* NETWORK_ERROR = "NETWORK_ERROR";
}   // namespace CloudErrorText
