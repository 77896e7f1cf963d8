#include "import/CsvReader.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

namespace CsvReader {

namespace {

constexpr qint64 kChunkSize = 1 << 20;

QStringView ViewOf(const std::vector<char16_t>& text) {
    return QStringView(text.data(), qsizetype(text.size()));
}

QByteArrayView ViewOf(const std::vector<char>& text) {
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// A line of a UTF-16 text, encoded, or of a checked UTF-8 text, as it is.
void Add(Utf8Lines& lines, QStringView line) { lines.Append(line); }
void Add(Utf8Lines& lines, QByteArrayView line) { lines.AppendUtf8(line); }

// The character scanner. It keeps the line being built and the number of
// double quotes met since the line began, which is odd exactly while a
// quoted stretch is open. It reads UTF-16 units or UTF-8
// bytes alike: every character that it looks for is ASCII.
template <typename Unit>
class Scanner {
  public:
    // With joinCrLf, CR LF inside quotes is kept as one CR, as the whole-text
    // path reads it; otherwise both characters stay.
    explicit Scanner(bool joinCrLf = true) : m_joinCrLf(joinCrLf) {}

    // Scans the text; onLine(QStringView) is called for every line completed at a
    // line end and returns false to stop the scan.
    template <typename Emit>
    void Scan(const Unit* text, qsizetype size, Emit&& onLine) {
        // A stretch between quotes and line ends is copied whole: its commas
        // are all separators or, inside quotes, all text.
        qsizetype plain = 0;  // start of the stretch
        for (qsizetype i = 0; i < size; ++i) {
            const Unit c = text[i];
            if (!IsStretchEnd(c)) continue;
            if (c == '"') {
                Append(text + plain, i - plain);
                plain = i + 1;
                ++m_quotes;
                // A doubled quote inside quotes stands for one quote.
                if (m_quotes % 2 == 0 && size - 1 - i >= 2 && text[i + 1] == '"')
                    m_line.push_back('"');
            } else {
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
    auto Rest() const { return ViewOf(m_line); }

    // Starts a new text, keeping the buffer.
    void Reset() {
        m_line.clear();
        m_quotes = 0;
    }

  private:
    static bool IsStretchEnd(Unit c) { return c == '"' || c == '\r' || c == '\n'; }

    // A stretch outside quotes has its commas turned into field separators.
    void Append(const Unit* from, qsizetype count) {
        const size_t at = m_line.size();
        m_line.resize(at + size_t(count));
        if (m_quotes % 2 == 0)
            std::replace_copy(from, from + count, m_line.data() + at, Unit(','), Unit('~'));
        else
            std::copy_n(from, count, m_line.data() + at);
    }

    // The quote that a doubled quote left stays, on every path: a file reads
    // alike whatever its size.
    template <typename Emit>
    bool EndLine(Emit& onLine) {
        const bool goOn = m_line.empty() || onLine(ViewOf(m_line));
        Reset();
        return goOn;
    }

    std::vector<Unit> m_line;
    qint64 m_quotes = 0;
    bool m_joinCrLf;
};

// Whether a file is UTF-16 by its byte-order mark, and which.
std::optional<QStringConverter::Encoding> Utf16Of(QFile& file) {
    const QByteArray start = file.peek(2);
    if (start == "\xFF\xFE") return QStringConverter::Utf16LE;
    if (start == "\xFE\xFF") return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The text of a UTF-16 file, decoded piece by piece. The mark at the very
// start is dropped. Units that do not decode, an unfinished character at the
// end and NUL characters make the file no text.
class FileText : private QStringDecoder {
  public:
    using Text = QString;
    FileText(QFile& file, Encoding encoding) : QStringDecoder(encoding), m_file(file) {}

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
    QFile& m_file;
    Failure m_failure = Failure::None;
};

// The number of bytes at the end that begin a character whose other bytes
// are still to come: at most three.
qsizetype UnfinishedTail(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a byte inside a character
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The bytes of a UTF-8 file piece by piece, each checked, as they are: they
// are the UTF-8 of the lines already. A piece ends before a character that
// the next read finishes. The mark at the very start is dropped. Bytes that
// do not decode, an unfinished character at the end and NUL characters make
// the file no text.
class FileBytes {
  public:
    using Text = QByteArray;
    explicit FileBytes(QFile& file) : m_file(file) {}

    bool Next(QByteArray& piece) {
        piece = m_carry + m_file.read(kChunkSize);
        m_carry.clear();
        if (m_file.error() != QFileDevice::NoError) {
            m_failure = Failure::Access;
            return false;
        }
        if (m_atStart) {
            m_atStart = false;
            if (piece.startsWith("\xEF\xBB\xBF")) piece.remove(0, 3);
            // A mark cut short by a tiny file is no text either way.
        }
        if (piece.isEmpty()) return false;
        const bool atEnd = m_file.atEnd();
        const qsizetype tail = atEnd ? 0 : UnfinishedTail(piece);
        if (tail > 0) {
            m_carry = piece.right(tail);
            piece.chop(tail);
        }
        if (!piece.isValidUtf8() || piece.contains('\0')) {
            m_failure = Failure::NotText;
            return false;
        }
        return true;
    }

    Failure Failed() const { return m_failure; }

  private:
    QFile& m_file;
    QByteArray m_carry;
    bool m_atStart = true;
    Failure m_failure = Failure::None;
};

// The unit that a text of the source is made of.
template <typename Text>
using UnitOf = std::conditional_t<std::is_same_v<Text, QString>, char16_t, char>;

template <typename Source>
Failure ReadWhole(Source& source, qint64 size, Utf8Lines& lines) {
    using Unit = UnitOf<typename Source::Text>;
    typename Source::Text text;
    text.reserve(size);
    for (typename Source::Text piece; source.Next(piece);) text += piece;
    if (source.Failed() != Failure::None) return source.Failed();
    Scanner<Unit> scanner;
    scanner.Scan(reinterpret_cast<const Unit*>(text.constData()), text.size(),
                 [&lines](auto line) {
                     Add(lines, line);
                     return true;
                 });
    if (!scanner.Rest().isEmpty()) Add(lines, scanner.Rest());
    return Failure::None;
}

template <typename Unit, typename View>
auto ScanLine(Scanner<Unit>& scanner, View line) {
    scanner.Reset();
    scanner.Scan(reinterpret_cast<const Unit*>(line.data()), line.size(),
                 [](auto) { return true; });
    return scanner.Rest();
}

// Hands each line of the text, without its line end (CR, LF or CR LF), to
// the line scanner.
template <typename Source>
Failure ReadByLine(Source& source, Utf8Lines& lines) {
    using Text = typename Source::Text;
    using View = std::conditional_t<std::is_same_v<Text, QString>, QStringView, QByteArrayView>;
    using Unit = UnitOf<Text>;
    Scanner<Unit> scanner;
    Text carry;  // the start of a line that runs past the piece
    bool afterCR = false;
    for (Text piece; source.Next(piece);) {
        const View view(piece);
        const Unit* const units = reinterpret_cast<const Unit*>(view.data());
        qsizetype start = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            const Unit c = units[i];
            if (c != '\r' && c != '\n') continue;
            if (c == '\n' && afterCR && i == start && carry.isEmpty()) {
                // The LF of a CR LF pair.
                afterCR = false;
                start = i + 1;
                continue;
            }
            if (carry.isEmpty()) {
                Add(lines, ScanLine(scanner, view.sliced(start, i - start)));
            } else {
                carry.append(view.sliced(start, i - start));
                Add(lines, ScanLine(scanner, View(carry)));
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
    if (!carry.isEmpty()) Add(lines, ScanLine(scanner, View(carry)));
    return Failure::None;
}

template <typename Source>
Failure ReadSource(Source source, qint64 size, qint64 wholeTextLimit, Utf8Lines& lines) {
    return size > wholeTextLimit ? ReadByLine(source, lines) : ReadWhole(source, size, lines);
}

}  // namespace

QString ConvertLine(QStringView text) {
    Scanner<char16_t> scanner(false);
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
        const qint64 size = file.size();
        if (const auto utf16 = Utf16Of(file))
            result.failure = ReadSource(FileText(file, *utf16), size, wholeTextLimit, result.lines);
        else
            result.failure = ReadSource(FileBytes(file), size, wholeTextLimit, result.lines);
    } catch (const std::bad_alloc&) {
        result.failure = Failure::Memory;
    } catch (...) {
        result.failure = Failure::Other;
    }
    if (result.failure != Failure::None) result.lines.clear();
    return result;
}

}  // namespace CsvReader
