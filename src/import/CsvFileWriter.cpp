#include "import/CsvFileWriter.h"

#include "import/CsvExport.h"

namespace {
constexpr qsizetype kPendingCharacters = 32 * 1024;
}

CsvFileWriter::CsvFileWriter(const QString& path) : m_file(path) {}

bool CsvFileWriter::Open() {
    if (!m_file.open(QIODevice::WriteOnly)) return false;
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_pending.reserve(kPendingCharacters + 1024);
    return true;
}

bool CsvFileWriter::WriteLine(const QString& line) {
    m_pending += line;
    return EndLine();
}

bool CsvFileWriter::EndLine() {
    if (m_failed) return false;
    m_pending += Globals::EndOfLine();
    return m_pending.size() < kPendingCharacters || Flush();
}

bool CsvFileWriter::Flush() {
    const QByteArray bytes = m_pending.toUtf8();
    m_pending.resize(0);
    m_failed = m_file.write(bytes) != bytes.size();
    return !m_failed;
}

bool CsvFileWriter::Commit() {
    if (m_failed || !Flush()) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
