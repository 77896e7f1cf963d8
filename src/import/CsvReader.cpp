#include "import/CsvReader.h"

#include <QFile>
#include <QStringDecoder>
#include <new>
#include <vector>

namespace CsvReader {

namespace {

constexpr qint64 kChunkSize = 1 << 20;

QStringView ViewOf(const std::vector<char16_t>& text) {
    return QStringView(text.data(), qsizetype(text.size()));
}

// The character scanner. It keeps the line being built and the number of
// double quotes met since the last field separator or line end, which is odd
// exactly while a quoted stretch is open.
class Scanner {
  public:
    // With joinCrLf, CR LF inside quotes is kept as one CR, as the whole-text
    // path reads it; otherwise both characters stay.
    explicit Scanner(bool joinCrLf = true) : m_joinCrLf(joinCrLf) {}

    // Scans the text; onLine(QStringView) is called for every line completed at a
    // line end and returns false to stop the scan.
    template <typename Emit>
    void Scan(const char16_t* text, qsizetype size, Emit&& onLine) {
        qsizetype plain = 0;  // start of the stretch of ordinary characters
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = text[i];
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

    // The line left at the end of the text, unchanged; valid until the next scan.
    QStringView Rest() const { return ViewOf(m_line); }

    // Starts a new text, keeping the buffer.
    void Reset() {
        m_line.clear();
        m_quotes = 0;
    }

  private:
    void Append(const char16_t* from, qsizetype count) {
        m_line.insert(m_line.end(), from, from + count);
    }

    // The quote that a doubled quote left stays, on every path: a file reads
    // alike whatever its size.
    template <typename Emit>
    bool EndLine(Emit& onLine) {
        const bool goOn = m_line.empty() || onLine(ViewOf(m_line));
        Reset();
        return goOn;
    }

    std::vector<char16_t> m_line;
    qint64 m_quotes = 0;
    bool m_joinCrLf;
};

// The text of a file, decoded piece by piece: UTF-16 when the file starts
// with its byte-order mark, otherwise UTF-8. The mark at the very start is
// dropped. Bytes that do not decode, an unfinished character at the end and
// NUL characters make the file no text.
class FileText : private QStringDecoder {
  public:
    explicit FileText(QFile& file) : QStringDecoder(EncodingOf(file)), m_file(file) {}

    // The next piece; false at the end of the file or on a failure.
    bool Next(QString& piece) {
        const QByteArray bytes = m_file.read(kChunkSize);
        if (m_file.error() != QFileDevice::NoError) {
            m_failure = Failure::Access;
            return false;
        }
        if (bytes.isEmpty()) {
            if (state.remainingChars > 0) m_failure = Failure::NotText;
            return false;
        }
        piece = decode(bytes);
        if (hasError() || piece.contains(QChar(0))) {
            m_failure = Failure::NotText;
            return false;
        }
        return true;
    }

    Failure Failed() const { return m_failure; }

  private:
    static Encoding EncodingOf(QFile& file) {
        const QByteArray start = file.peek(2);
        if (start == "\xFF\xFE") return Utf16LE;
        if (start == "\xFE\xFF") return Utf16BE;
        return Utf8;
    }

    QFile& m_file;
    Failure m_failure = Failure::None;
};

Failure ReadWhole(FileText& source, qint64 size, Utf8Lines& lines) {
    QString text;
    text.reserve(size);
    for (QString piece; source.Next(piece);) text += piece;
    if (source.Failed() != Failure::None) return source.Failed();
    Scanner scanner;
    scanner.Scan(QStringView(text).utf16(), text.size(), [&lines](QStringView line) {
        lines.Append(line);
        return true;
    });
    if (!scanner.Rest().isEmpty()) lines.Append(scanner.Rest());
    return Failure::None;
}

QStringView ScanLine(Scanner& scanner, QStringView line) {
    scanner.Reset();
    scanner.Scan(line.utf16(), line.size(), [](QStringView) { return true; });
    return scanner.Rest();
}

// Hands each line of the text, without its line end (CR, LF or CR LF), to
// the line scanner.
Failure ReadByLine(FileText& source, Utf8Lines& lines) {
    Scanner scanner;
    QString carry;  // the start of a line that runs past the piece
    bool afterCR = false;
    for (QString piece; source.Next(piece);) {
        const QStringView view(piece);
        qsizetype start = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            const QChar c = view[i];
            if (c != '\r' && c != '\n') continue;
            if (c == '\n' && afterCR && i == start && carry.isEmpty()) {
                // The LF of a CR LF pair.
                afterCR = false;
                start = i + 1;
                continue;
            }
            if (carry.isEmpty()) {
                lines.Append(ScanLine(scanner, view.sliced(start, i - start)));
            } else {
                carry.append(view.sliced(start, i - start));
                lines.Append(ScanLine(scanner, carry));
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
    if (source.Failed() != Failure::None) return source.Failed();
    if (!carry.isEmpty()) lines.Append(ScanLine(scanner, carry));
    return Failure::None;
}

}  // namespace

QString ConvertLine(QStringView text) {
    Scanner scanner(false);
    QString first;
    bool found = false;
    scanner.Scan(text.utf16(), text.size(), [&](QStringView line) {
        first = line.toString();
        found = true;
        return false;
    });
    return found ? first : scanner.Rest().toString();
}

Result ReadFile(const QString& path, qint64 wholeTextLimit) {
    Result result;
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly)) {
            result.failure = Failure::Access;
            return result;
        }
        FileText source(file);
        result.failure = file.size() > wholeTextLimit
                             ? ReadByLine(source, result.lines)
                             : ReadWhole(source, file.size(), result.lines);
    } catch (const std::bad_alloc&) {
        result.failure = Failure::Memory;
    } catch (...) {
        result.failure = Failure::Other;
    }
    if (result.failure != Failure::None) result.lines.clear();
    return result;
}

}  // namespace CsvReader
