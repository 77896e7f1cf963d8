#pragma once

#include <optional>

// The single-byte Windows code pages that RTF text names (\ansicpgN, \fcharsetN):
// 874 and 1250 to 1258.
namespace WindowsCodePages {

constexpr int kDefault = 1252;

// Whether the code page is one of those read here.
bool isKnown(int codePage);
// The character of the byte in the code page, in 1252 for a page not read
// here; a byte that the page leaves unused gives U+FFFD.
char16_t ToUnicode(int codePage, unsigned char byte);
// The code page of an RTF font character set; nothing for a set that names none
// of its own (ANSI, default, symbol) or one not read here.
std::optional<int> OfCharset(int charset);

}  // namespace WindowsCodePages
