#include "import/gedcom/GedcomFile.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "import/gedcom/GedcomCharset.h"

namespace GedcomFile {

namespace {

using GedcomCharset::Charset;

constexpr qint64 kChunkBytes = 1 << 20;

// Appends the next chunk of the device; false on a read error.
bool ReadChunk(QIODevice& device, QByteArray& into) {
    const qsizetype held = into.size();
    into.resize(held + kChunkBytes);
    const qint64 read = device.read(into.data() + held, kChunkBytes);
    into.resize(held + std::max<qint64>(read, 0));
    return read >= 0;
}

// Hands each complete line of the buffer to take and keeps the unfinished
// rest; at the end of the file the rest is a line too. scanned is where the
// search for a line end goes on.
template <typename Buffer, typename Take>
void TakeLines(Buffer& buffer, qsizetype& scanned, bool atEnd, const Take& take) {
    qsizetype start = 0;
    for (qsizetype at = scanned; at < buffer.size(); ++at) {
        const auto c = buffer.at(at);
        if (c != '\n' && c != '\r') continue;
        if (at > start) take(start, at - start);
        start = at + 1;
    }
    if (atEnd && buffer.size() > start) {
        take(start, buffer.size() - start);
        start = buffer.size();
    }
    buffer.remove(0, start);
    scanned = buffer.size();
}

template <typename Text>
Text WithoutNul(Text text) {
    text.removeIf([](auto c) { return c == '\0'; });
    return text;
}

bool ReadUtf16(QIODevice& device, QByteArray& bytes, QStringConverter::Encoding encoding,
               const TakeLine& take) {
    QStringDecoder decoder(encoding);
    QString text;
    qsizetype scanned = 0;
    const auto takeLine = [&](qsizetype start, qsizetype length) {
        const QStringView line = QStringView(text).sliced(start, length);
        if (!line.contains(QChar(u'\0'))) return take(line);
        // A line of NULs only is no line, as an empty one is none.
        const QString kept = WithoutNul(line.toString());
        if (!kept.isEmpty()) take(kept);
    };
    for (;;) {
        text += QString(decoder.decode(bytes));
        bytes.clear();
        const bool ok = ReadChunk(device, bytes);
        if (!ok) return false;
        const bool atEnd = bytes.isEmpty();
        TakeLines(text, scanned, atEnd, takeLine);
        if (atEnd) return true;
    }
}

bool ReadBytes(QIODevice& device, QByteArray& bytes, GedcomCharset::LineDecoder& decoder,
               const TakeLine& take) {
    qsizetype scanned = 0;
    const auto takeLine = [&](qsizetype start, qsizetype length) {
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, length);
        if (!line.contains('\0')) return take(decoder.Decode(line));
        const QByteArray kept = WithoutNul(line.toByteArray());
        if (!kept.isEmpty()) take(decoder.Decode(kept));
    };
    for (;;) {
        const qsizetype held = bytes.size();
        if (!ReadChunk(device, bytes)) return false;
        const bool atEnd = bytes.size() == held;
        TakeLines(bytes, scanned, atEnd, takeLine);
        if (atEnd) return true;
    }
}

}  // namespace

std::optional<Reading> ReadLines(QIODevice& device, const TakeLine& take) {
    QByteArray bytes;
    if (!ReadChunk(device, bytes)) return std::nullopt;
    const GedcomCharset::Detected detected = GedcomCharset::Detect(bytes);
    bytes.remove(0, detected.bomSize);
    Reading reading;
    if (detected.charset == Charset::Utf16LE || detected.charset == Charset::Utf16BE) {
        const auto encoding = detected.charset == Charset::Utf16LE ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE;
        if (!ReadUtf16(device, bytes, encoding, take)) return std::nullopt;
        return reading;
    }
    GedcomCharset::LineDecoder decoder(detected.charset);
    if (!ReadBytes(device, bytes, decoder, take)) return std::nullopt;
    // A file of ASCII alone reads alike in whatever set its header names.
    reading.isDecodedByGuess =
        (!detected.isKnown && decoder.hadNonAscii()) || decoder.hadInvalidUtf8();
    return reading;
}

std::optional<Reading> ReadLines(const QString& path, const TakeLine& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ReadLines(file, take);
}

}  // namespace GedcomFile
