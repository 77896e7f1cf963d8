#pragma once

#include <QByteArray>
#include <QString>

// Encrypted files the way earlier versions made them, and the page size a
// file is read with, both through the engine alone.
namespace OldPageFiles {

// A new encrypted file with the engine's default pages and no tables.
void Make(const QString& path, const QByteArray& key);
// The cipher page size (1024 or 4096) that reads the file with the key; 0 for none.
int PageSizeOnDisk(const QString& path, const QByteArray& key);

}  // namespace OldPageFiles
