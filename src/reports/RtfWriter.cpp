// The RTF writer. It runs over a whole document at once, so it writes into
// one buffer reserved up front, works out each format's control words only
// once, and copies plain ASCII text in tight loops.

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <vector>

#include "reports/Rtf.h"
#include "reports/RtfRunStyle.h"

namespace {

// Room in front of the body for the header, which is known only at the end.
constexpr qsizetype kHeaderRoom = 4096;

// A byte buffer that is written through a pointer; Room makes sure of the space.
class Output {
  public:
    Output(qsizetype capacity, qsizetype start) : m_size(start) {
        m_bytes.resize(std::max<qsizetype>(capacity, start + 256));
    }

    void Room(qsizetype bytes) {
        if (m_size + bytes <= m_bytes.size()) return;
        m_bytes.resize(std::max(m_bytes.size() * 2, m_size + bytes));
    }
    void Put(char c) {
        Room(1);
        m_bytes.data()[m_size++] = c;
    }
    void Put(const char* text, qsizetype length) {
        Room(length);
        std::memcpy(m_bytes.data() + m_size, text, size_t(length));
        m_size += length;
    }
    void Put(const char* text) { Put(text, qsizetype(std::strlen(text))); }
    void Put(const QByteArray& text) { Put(text.constData(), text.size()); }
    void Number(int value) {
        Room(12);
        char* start = m_bytes.data() + m_size;
        m_size += std::to_chars(start, start + 12, value).ptr - start;
    }
    void Word(const char* word, int value) {
        Put(word);
        Number(value);
    }
    // Direct writing: room for that many bytes, written through the pointer
    // given, which Commit takes back where it ended.
    char* Begin(qsizetype bytes) {
        Room(bytes);
        return m_bytes.data() + m_size;
    }
    void Commit(const char* end) { m_size = end - m_bytes.constData(); }

    qsizetype Size() const { return m_size; }
    // The bytes from the start; the header's bytes go in front when they fit
    // the room left there, else the body is copied behind them.
    QByteArray Take(qsizetype start, const QByteArray& header) {
        m_bytes.resize(m_size);
        if (header.size() > start) return header + m_bytes.sliced(start);
        std::memcpy(m_bytes.data() + start - header.size(), header.constData(),
                    size_t(header.size()));
        m_bytes.remove(0, start - header.size());
        return std::move(m_bytes);
    }
    QByteArray Take() {
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

  private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// A run's style as table indexes, cheap to compare, with its opening words.
struct RunKey {
    int font = 0;
    int halfPoints = 24;
    int color = 0;  // 0 automatic
    bool bold = false, italic = false, underline = false;
    bool operator==(const RunKey& other) const = default;
};
struct RunStart {
    RunKey key;
    QByteArray words;  // "{\fN\fsN\cfN\b\i\ul "
};

// What each ASCII character is written as: itself, escaped, "\tab " or nothing.
struct AsciiBytes {
    char bytes[8];
    int length;
};

constexpr auto kAsciiBytes = [] {
    std::array<AsciiBytes, 128> table{};
    for (int c = 0x20; c < 0x7F; ++c) table[c] = {{char(c)}, 1};
    for (const char c : {'\\', '{', '}'}) table[c] = {{'\\', c}, 2};
    table['\t'] = {{'\\', 't', 'a', 'b', ' '}, 5};
    return table;
}();

void WriteUnicode(Output& out, char16_t c) {
    out.Put("\\u", 2);
    out.Number(int(qint16(c)));
    out.Put('?');
}

class Writer {
  public:
    explicit Writer(const QTextDocument& document)
        : m_document(document),
          m_defaultFont(document.defaultFont()),
          m_body(
              kHeaderRoom + 3 * qsizetype(document.characterCount()) + 32 * document.blockCount(),
              kHeaderRoom) {
        FontIndex(m_defaultFont.family());
    }

    QByteArray Run() {
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            if (m_started) m_body.Put("\\par\n", 5);
            m_started = true;
            m_alignment = AlignmentWord(block);
            WriteParagraphStart();
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                WriteFragment(fragment.fragment());
            CloseRun();
        }
        m_body.Put("}\n", 2);
        return m_body.Take(kHeaderRoom, Header());
    }

  private:
    static const char* AlignmentWord(const QTextBlock& block) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter) return "\\qc";
        if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return "\\qr";
        return "\\ql";
    }

    void WriteParagraphStart() {
        m_body.Put("\\pard\\plain", 11);
        m_body.Put(m_alignment, 3);
    }

    int FontIndex(const QString& family) {
        const auto found = m_fonts.constFind(family);
        if (found != m_fonts.constEnd()) return *found;
        const int index = int(m_fontOrder.size());
        m_fonts.insert(family, index);
        m_fontOrder.append(family);
        return index;
    }

    int ColorIndex(const QColor& color) {
        if (!color.isValid()) return 0;
        const QRgb rgb = color.rgb();
        const auto found = m_colors.constFind(rgb);
        if (found != m_colors.constEnd()) return *found;
        m_colorOrder.append(rgb);
        const int index = int(m_colorOrder.size());
        m_colors.insert(rgb, index);
        return index;
    }

    const RunStart& StartOf(const QTextFragment& fragment) {
        const int formatIndex = fragment.charFormatIndex();
        if (formatIndex >= 0 && formatIndex < int(m_startOf.size()) && m_startOf[formatIndex] >= 0)
            return m_starts[size_t(m_startOf[formatIndex])];
        const RtfRunStyle style = RtfRunStyle::Of(fragment.charFormat(), m_defaultFont);
        const RunKey key{FontIndex(style.family),
                         style.halfPoints,
                         ColorIndex(style.color),
                         style.bold,
                         style.italic,
                         style.underline};
        Output words(64, 0);
        words.Word("{\\f", key.font);
        words.Word("\\fs", key.halfPoints);
        words.Word("\\cf", key.color);
        if (key.bold) words.Put("\\b");
        if (key.italic) words.Put("\\i");
        if (key.underline) words.Put("\\ul");
        words.Put(' ');
        if (formatIndex < 0) {
            m_unindexed = {key, words.Take()};
            return m_unindexed;
        }
        if (formatIndex >= int(m_startOf.size())) m_startOf.resize(size_t(formatIndex) + 1, -1);
        m_startOf[formatIndex] = int(m_starts.size());
        m_starts.push_back({key, words.Take()});
        return m_starts.back();
    }

    void OpenRun(const RunStart& start) {
        m_body.Put(start.words);
        m_run = start.key;
        m_inRun = true;
    }

    void CloseRun() {
        if (!m_inRun) return;
        m_body.Put('}');
        m_inRun = false;
    }

    void WriteFragment(const QTextFragment& fragment) {
        const RunStart& start = StartOf(fragment);
        if (!m_inRun || !(start.key == m_run)) {
            CloseRun();
            OpenRun(start);
        }
        const QString text = fragment.text();
        const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const end = c + text.size();
        // The widest escape of one character is "\u-12345?"; an ASCII
        // character's bytes are copied 8 at a time.
        char* out = m_body.Begin((end - c) * 9 + 8);
        for (; c != end; ++c) {
            const char16_t ch = *c;
            if (ch < 0x80) {
                std::memcpy(out, kAsciiBytes[ch].bytes, 8);
                out += kAsciiBytes[ch].length;
            } else if (ch == 0x00A0) {
                *out++ = '\\';
                *out++ = '~';
            } else if (ch == 0x2028 || ch == 0x2029) {
                m_body.Commit(out);
                LineBreak(start);
                out = m_body.Begin((end - c) * 9 + 8);
            } else if (ch >= 0xA0 && ch != 0xFFFC) {
                *out++ = '\\';
                *out++ = 'u';
                out = std::to_chars(out, out + 6, int(qint16(ch))).ptr;
                *out++ = '?';
            }
        }
        m_body.Commit(out);
    }

    // A line break inside a block: the document's lines are its paragraphs.
    void LineBreak(const RunStart& start) {
        m_body.Put("}\\par\n", 6);
        WriteParagraphStart();
        OpenRun(start);
    }

    QByteArray Header() const {
        Output out(512, 0);
        out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (int index = 0; index < m_fontOrder.size(); ++index) {
            out.Word("{\\f", index);
            out.Put("\\fnil\\fcharset0 ");
            WriteFontName(out, m_fontOrder.at(index));
            out.Put(";}");
        }
        out.Put("}\n{\\colortbl;");
        for (const QRgb rgb : m_colorOrder) {
            out.Word("\\red", qRed(rgb));
            out.Word("\\green", qGreen(rgb));
            out.Word("\\blue", qBlue(rgb));
            out.Put(';');
        }
        out.Put("}\n");
        return out.Take();
    }

    // The name as the font table holds it: a ";" ends an entry there and
    // blanks around the name are the table's layout, so the name's own ";"
    // and its blanks at either end are written in hex, as are control
    // characters, which a reader passes over when they stand as they are;
    // "\\", "{" and "}" are escaped.
    static void WriteFontName(Output& out, const QString& name) {
        static constexpr char kDigits[] = "0123456789abcdef";
        qsizetype first = 0;
        while (first < name.size() && name.at(first) == u' ') ++first;
        qsizetype last = name.size();
        while (last > first && name.at(last - 1) == u' ') --last;
        for (qsizetype at = 0; at < name.size(); ++at) {
            const char16_t c = name.at(at).unicode();
            if (c < 0x20 || c == ';' || (c == ' ' && (at < first || at >= last))) {
                const char hex[] = {'\\', '\'', kDigits[c >> 4], kDigits[c & 15]};
                out.Put(hex, 4);
                continue;
            }
            if (c == '\\' || c == '{' || c == '}') out.Put('\\');
            if (c < 0x80)
                out.Put(char(c));
            else
                WriteUnicode(out, c);
        }
    }

    const QTextDocument& m_document;
    const QFont m_defaultFont;
    Output m_body;
    const char* m_alignment = "\\ql";
    bool m_started = false;
    QHash<QString, int> m_fonts;
    QStringList m_fontOrder;
    QHash<QRgb, int> m_colors;
    QVector<QRgb> m_colorOrder;
    // The opening of each format of the document's collection, by its index.
    std::vector<int> m_startOf;
    std::deque<RunStart> m_starts;
    RunStart m_unindexed;
    RunKey m_run;
    bool m_inRun = false;
};

}  // namespace

namespace Rtf {

QByteArray Write(const QTextDocument& document) { return Writer(document).Run(); }

}  // namespace Rtf
