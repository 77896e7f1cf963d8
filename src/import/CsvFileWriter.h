#pragma once

#include <QSaveFile>
#include <QString>

// A CSV file written one line at a time into a temporary file beside the
// target, owner-only; the target is replaced only by Commit, once every line
// is in, so a failure or an abandoned writer leaves an existing file as it was.
class CsvFileWriter {
  public:
    explicit CsvFileWriter(const QString& path);

    // False when the folder cannot take the file.
    bool Open();
    // Writes the line and the platform's line end; false once a write failed.
    bool WriteLine(const QString& line);
    // The buffer that the next line's UTF-8 is appended to, in place of
    // WriteLine; EndLine then ends it.
    QByteArray& NextLine() { return m_pending; }
    bool EndLine();
    // True when every line was written and the file now stands at the path.
    bool Commit();

  private:
    bool Flush();

    QSaveFile m_file;
    // Lines not yet written, so that many go to the file in one write.
    QByteArray m_pending;
    bool m_failed = false;
};
