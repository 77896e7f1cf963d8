#include "import/gedcom/GedcomFile.h"

#include <QFile>
#include <QStringDecoder>

namespace GedcomFile {

std::optional<Text> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return std::nullopt;
    file.close();

    // A byte-order mark names the encoding; without one the text is UTF-8 if it can be.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    Text result;
    result.text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.text = QString::fromLatin1(bytes);
        result.readAsLatin1 = true;
    }
    return result;
}

void ForEachLine(QStringView text, const std::function<void(QStringView line)>& take) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    const QChar* const data = text.data();
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != u'\n' && data[end] != u'\r') ++end;
        if (end > start) take(text.mid(start, end - start));
        start = end + 1;
        if (end + 1 < size && data[end] == u'\r' && data[end + 1] == u'\n') ++start;
    }
}

}  // namespace GedcomFile
