#include "import/CsvFileWriter.h"

#include "import/CsvExport.h"

CsvFileWriter::CsvFileWriter(const QString& path) : m_file(path) {}

bool CsvFileWriter::Open() {
    if (!m_file.open(QIODevice::WriteOnly)) return false;
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool CsvFileWriter::WriteLine(const QString& line) {
    if (m_failed) return false;
    const QByteArray bytes = (line + Globals::EndOfLine()).toUtf8();
    m_failed = m_file.write(bytes) != bytes.size();
    return !m_failed;
}

bool CsvFileWriter::Commit() {
    if (m_failed) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
