#pragma once

#include <QChar>

// Windows code page 1252: Latin-1 except for the printable characters that it
// puts at 0x80-0x9F. Qt decodes it only where ICU is built in, so the table is ours.
namespace Cp1252 {
// The character of the byte; the five bytes that the code page leaves unused
// give U+FFFD.
char16_t ToUnicode(unsigned char byte);
}  // namespace Cp1252
