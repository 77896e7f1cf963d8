#pragma once

#include <QString>

namespace Globals {
// A file that a copy writes before it is complete: the ".partial" that becomes
// its destination, or the working file set aside during a restore. It is noted
// in the data folder, with this program's process, before it is made, and the
// note is dropped when the copy is done with it; a copy that was killed leaves
// the note, and the next start removes the file it names.
class UnfinishedFile {
  public:
    explicit UnfinishedFile(const QString& path);
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

  private:
    QString m_note;
};
// Removes the files that the copies of programs no longer running left
// unfinished, and their notes.
void RemoveUnfinishedFiles();
}  // namespace Globals
