#include "import/CsvReader.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <new>
#include <vector>

namespace CsvReader {

namespace {

constexpr qint64 kChunkSize = 1 << 20;

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// A byte-order mark is kept: QString::fromUtf8 would drop one at the start of
// every line, while only the one at the start of the file is no text.
QString ToQString(const std::vector<char>& text) {
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    if (!bytes.startsWith(kByteOrderMark)) return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString ToQString(const std::vector<char16_t>& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// The character scanner. It keeps the line being built and the number of
// double quotes met since the last field separator or line end, which is odd
// exactly while a quoted stretch is open. Works on UTF-8 bytes or UTF-16
// units alike: only ASCII characters are special, and they never occur
// inside a multi-byte character.
template <typename Char>
class Scanner {
public:
    // With joinCrLf, CR LF inside quotes is kept as one CR, as the whole-text
    // path reads it; otherwise both characters stay.
    explicit Scanner(bool joinCrLf = true) : m_joinCrLf(joinCrLf) {}

    // Scans the text; onLine(QString) is called for every line completed at a
    // line end and returns false to stop the scan.
    template <typename Emit>
    void Scan(const Char* text, qsizetype size, Emit&& onLine) {
        qsizetype plain = 0;  // start of the stretch of ordinary characters
        for (qsizetype i = 0; i < size; ++i) {
            const Char c = text[i];
            if (c == '"') {
                Append(text + plain, i - plain);
                plain = i + 1;
                ++m_quotes;
                // A doubled quote inside quotes stands for one quote.
                if (m_quotes % 2 == 0 && size - 1 - i >= 2 && text[i + 1] == '"')
                    m_line.push_back('"');
            } else if (c == ',' && m_quotes % 2 == 0) {
                Append(text + plain, i - plain);
                plain = i + 1;
                m_line.push_back('~');
                m_quotes = 0;
            } else if ((c == '\r' || c == '\n')) {
                // CR LF counts as one line end.
                const bool pair = c == '\r' && i + 1 < size && text[i + 1] == '\n';
                if (m_quotes % 2 == 0) {
                    Append(text + plain, i - plain);
                    if (pair) ++i;
                    plain = i + 1;
                    if (!EndLine(onLine)) return;
                } else if (pair && m_joinCrLf) {
                    Append(text + plain, i + 1 - plain);
                    plain = i + 2;
                    ++i;
                }
            }
        }
        Append(text + plain, size - plain);
    }

    // The line left at the end of the text, unchanged.
    QString Rest() const { return ToQString(m_line); }

    // Starts a new text, keeping the buffer.
    void Reset() {
        m_line.clear();
        m_quotes = 0;
    }

private:
    void Append(const Char* from, qsizetype count) {
        m_line.insert(m_line.end(), from, from + count);
    }

    template <typename Emit>
    bool EndLine(Emit& onLine) {
        bool goOn = true;
        if (!m_line.empty()) {
            m_line.erase(std::remove(m_line.begin(), m_line.end(), Char('"')), m_line.end());
            if (!m_line.empty()) goOn = onLine(ToQString(m_line));
        }
        m_line.clear();
        m_quotes = 0;
        return goOn;
    }

    std::vector<Char> m_line;
    qint64 m_quotes = 0;
    bool m_joinCrLf;
};

QByteArrayView WithoutByteOrderMark(QByteArrayView text) {
    return text.startsWith(kByteOrderMark) ? text.sliced(kByteOrderMark.size()) : text;
}

Failure ReadWhole(QFile& file, QStringList& lines) {
    const QByteArray text = file.readAll();
    if (file.error() != QFile::NoError) return Failure::Access;
    lines = ScanText(WithoutByteOrderMark(text));
    return Failure::None;
}

QString ScanLine(Scanner<char>& scanner, QByteArrayView line) {
    scanner.Reset();
    scanner.Scan(line.data(), line.size(), [](const QString&) { return true; });
    return scanner.Rest();
}

// Reads the file in chunks and hands each line, without its line end (CR,
// LF or CR LF), to the line scanner.
Failure ReadByLine(QFile& file, QStringList& lines) {
    Scanner<char> scanner;
    QByteArray carry;  // the start of a line that runs past the chunk
    bool afterCR = false;
    bool atStart = true;
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), kChunkSize);
        if (got < 0) return Failure::Access;
        if (got == 0) break;
        QByteArrayView view(chunk.constData(), got);
        if (atStart) {
            view = WithoutByteOrderMark(view);
            atStart = false;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            const char c = view[i];
            if (c != '\r' && c != '\n') continue;
            if (c == '\n' && afterCR && i == start && carry.isEmpty()) {
                // The LF of a CR LF pair.
                afterCR = false;
                start = i + 1;
                continue;
            }
            if (carry.isEmpty()) {
                lines.append(ScanLine(scanner, view.sliced(start, i - start)));
            } else {
                carry.append(view.sliced(start, i - start));
                lines.append(ScanLine(scanner, carry));
                carry.clear();
            }
            afterCR = c == '\r';
            start = i + 1;
        }
        if (start < view.size()) {
            carry.append(view.sliced(start));
            afterCR = false;
        }
    }
    if (!carry.isEmpty()) lines.append(ScanLine(scanner, carry));
    return Failure::None;
}

}  // namespace

QStringList ScanText(QByteArrayView text) {
    QStringList lines;
    Scanner<char> scanner;
    scanner.Scan(text.data(), text.size(), [&lines](QString line) {
        lines.append(std::move(line));
        return true;
    });
    QString rest = scanner.Rest();
    if (!rest.isEmpty()) lines.append(std::move(rest));
    return lines;
}

QString ScanLine(QByteArrayView line) {
    Scanner<char> scanner;
    return ScanLine(scanner, line);
}

QString ConvertLine(QStringView text) {
    Scanner<char16_t> scanner(false);
    QString first;
    bool found = false;
    scanner.Scan(text.utf16(), text.size(), [&](QString line) {
        first = std::move(line);
        found = true;
        return false;
    });
    return found ? first : scanner.Rest();
}

Result ReadFile(const QString& path, qint64 wholeTextLimit) {
    Result result;
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly)) {
            result.failure = Failure::Access;
            return result;
        }
        result.failure = file.size() > wholeTextLimit ? ReadByLine(file, result.lines)
                                                      : ReadWhole(file, result.lines);
    } catch (const std::bad_alloc&) {
        result.failure = Failure::Memory;
    } catch (...) {
        result.failure = Failure::Other;
    }
    if (result.failure != Failure::None) result.lines.clear();
    return result;
}

}  // namespace CsvReader
