#pragma once

#include <QByteArray>
#include <QString>

namespace plat {

// Windows-1252, as the Windows ANSI calls convert it: every byte maps to one character
// (0x81, 0x8D, 0x8F, 0x90 and 0x9D to the C1 controls of the same code), so decoding and
// encoding again gives back the same bytes. Characters outside the code page encode as '?'.
QString fromCp1252(QByteArrayView bytes);
QByteArray toCp1252(QStringView text);

} // namespace plat
