/*
 * Gathers lines in memory and writes them to a QSaveFile in blocks of about 64 KB; Open comes
 * first, and Commit writes the remainder before replacing the target.
 */
#include "import/CsvFileWriter.h"

#include "import/CsvExport.h"

namespace {
constexpr qsizetype kPendingBytes = 64 * 1024;
}

CsvFileWriter::CsvFileWriter(const QString& path) : m_file(path) {}

bool CsvFileWriter::Open() {
    if (!m_file.open(QIODevice::WriteOnly)) return false;
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_pending.reserve(kPendingBytes + 1024);
    return true;
}

bool CsvFileWriter::WriteLine(const QString& line) {
    m_pending += line.toUtf8();
    return EndLine();
}

bool CsvFileWriter::EndLine() {
    if (m_failed) return false;
    static const QByteArray endOfLine = Globals::EndOfLine().toUtf8();
    m_pending += endOfLine;
    return m_pending.size() < kPendingBytes || Flush();
}

bool CsvFileWriter::Flush() {
    // This overwrites m_failed, so EndLine and Commit test it first; otherwise a later good write
    // would hide an earlier failure.
    m_failed = m_file.write(m_pending) != m_pending.size();
    m_pending.resize(0);
    return !m_failed;
}

bool CsvFileWriter::Commit() {
    if (m_failed || !Flush()) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
