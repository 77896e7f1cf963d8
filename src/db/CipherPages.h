#pragma once

#include <QString>
#include <vector>

// The page size of an encrypted file is part of its format: the engine reads
// a file only with the size it was made with. New files get larger pages,
// files made before keep the engine's old default. What an open finds is
// remembered for the session, so later opens of the file or of its copies
// try that size first.
namespace CipherPages {

constexpr int kNewFiles = 4096;
constexpr int kOldFiles = 1024;

// The page sizes to try, in order, when the file at the path is opened.
std::vector<int> SizesToTry(const QString& path);
// The file at the path was read with pages of that size.
void Note(const QString& path, int pageSize);
// The file at to is a copy of the file at from.
void Carry(const QString& from, const QString& to);

}  // namespace CipherPages
