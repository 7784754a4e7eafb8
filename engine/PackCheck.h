#pragma once
// Whether a pack file is a whole, well-formed binary Qt resource file before
// Qt's resource code is given it: that code trusts every offset in the file,
// so a torn download or a crafted pack would read past its end or loop.
#include <QString>

namespace PackCheck {
// The largest size a compressed entry may claim once uncompressed.
constexpr quint64 MAX_UNCOMPRESSED = 1ull << 30;
bool well_formed(const QString& pack_file);
bool well_formed(const uchar* data, quint64 size);
}
