// The RTF writer. It runs over a whole document at once, so it writes into
// one growing buffer and works out each format's control words only once.

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <charconv>
#include <cstring>

#include "reports/Rtf.h"
#include "reports/RtfRunStyle.h"

namespace {

// A byte buffer that is written through a pointer; Room makes sure of the space.
class Output {
  public:
    explicit Output(qsizetype capacity) { m_bytes.resize(std::max<qsizetype>(capacity, 256)); }

    void Room(qsizetype bytes) {
        if (m_size + bytes <= m_bytes.size()) return;
        m_bytes.resize(std::max(m_bytes.size() * 2, m_size + bytes));
    }
    void Put(char c) { m_bytes.data()[m_size++] = c; }
    void Put(const char* text, qsizetype length) {
        Room(length);
        std::memcpy(m_bytes.data() + m_size, text, size_t(length));
        m_size += length;
    }
    void Put(const char* text) { Put(text, qsizetype(std::strlen(text))); }
    void Put(const QByteArray& text) { Put(text.constData(), text.size()); }
    // Needs Room for 12 bytes.
    void Number(int value) {
        char* start = m_bytes.data() + m_size;
        m_size += std::to_chars(start, start + 12, value).ptr - start;
    }
    void Word(const char* word, int value) {
        Room(32);
        Put(word);
        Number(value);
    }
    QByteArray Take() {
        m_bytes.resize(m_size);
        return std::move(m_bytes);
    }

  private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// A run's style as table indexes, cheap to compare.
struct RunKey {
    int font = 0;
    int halfPoints = 24;
    int color = 0;  // 0 automatic
    bool bold = false, italic = false, underline = false;
    bool operator==(const RunKey& other) const = default;
};

// How each ASCII character is written.
enum class Ascii : char { Plain, Escaped, Tab, Dropped };

constexpr auto kAscii = [] {
    std::array<Ascii, 128> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = Ascii::Dropped;
    table['\t'] = Ascii::Tab;
    table['\\'] = table['{'] = table['}'] = Ascii::Escaped;
    table[0x7F] = Ascii::Dropped;
    return table;
}();

class Writer {
  public:
    explicit Writer(const QTextDocument& document)
        : m_document(document),
          m_defaultFont(document.defaultFont()),
          m_body(document.characterCount() + document.characterCount() / 4 + 64 * document.blockCount()) {
        FontIndex(m_defaultFont.family());
    }

    QByteArray Run() {
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            if (block != m_document.begin()) m_body.Put("\\par\n");
            m_alignment = AlignmentWord(block);
            WriteParagraphStart();
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                WriteFragment(fragment.fragment());
            CloseRun();
        }
        return Assemble();
    }

  private:
    static const char* AlignmentWord(const QTextBlock& block) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter) return "\\qc";
        if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return "\\qr";
        return "\\ql";
    }

    void WriteParagraphStart() {
        m_body.Put("\\pard\\plain");
        m_body.Put(m_alignment);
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

    const RunKey& KeyOf(const QTextFragment& fragment) {
        const int formatIndex = fragment.charFormatIndex();
        const auto found = m_keys.constFind(formatIndex);
        if (found != m_keys.constEnd()) return *found;
        const RtfRunStyle style = RtfRunStyle::Of(fragment.charFormat(), m_defaultFont);
        const RunKey key{FontIndex(style.family), style.halfPoints, ColorIndex(style.color),
                         style.bold,  style.italic, style.underline};
        return *m_keys.insert(formatIndex, key);
    }

    void OpenRun(const RunKey& key) {
        m_body.Room(64);
        m_body.Put('{');
        m_body.Word("\\f", key.font);
        m_body.Word("\\fs", key.halfPoints);
        m_body.Word("\\cf", key.color);
        if (key.bold) m_body.Put("\\b");
        if (key.italic) m_body.Put("\\i");
        if (key.underline) m_body.Put("\\ul");
        m_body.Put(' ');
        m_run = key;
        m_inRun = true;
    }

    void CloseRun() {
        if (!m_inRun) return;
        m_body.Room(1);
        m_body.Put('}');
        m_inRun = false;
    }

    void WriteFragment(const QTextFragment& fragment) {
        const RunKey& key = KeyOf(fragment);
        if (!m_inRun || !(key == m_run)) {
            CloseRun();
            OpenRun(key);
        }
        const QString text = fragment.text();
        const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* end = c + text.size();
        // The widest escape of one character is "\u-12345?".
        m_body.Room(text.size() * 9 + 16);
        for (; c != end; ++c) {
            if (*c < 0x80) {
                switch (kAscii[*c]) {
                    case Ascii::Plain:
                        m_body.Put(char(*c));
                        break;
                    case Ascii::Escaped:
                        m_body.Put('\\');
                        m_body.Put(char(*c));
                        break;
                    case Ascii::Tab:
                        m_body.Put("\\tab ", 5);
                        break;
                    case Ascii::Dropped:
                        break;
                }
            } else {
                WriteWide(*c, key, text.size() * 9 + 16);
            }
        }
    }

    void WriteWide(char16_t c, const RunKey& key, qsizetype room) {
        if (c == 0x00A0) {
            m_body.Put("\\~", 2);
        } else if (c == 0x2028 || c == 0x2029) {
            // A line break inside a block: the document's lines are its paragraphs.
            m_body.Put("}\\par\n", 6);
            WriteParagraphStart();
            m_inRun = false;
            OpenRun(key);
            m_body.Room(room);
        } else if (c != 0xFFFC && (c < 0x80 || c >= 0xA0)) {
            m_body.Put("\\u", 2);
            m_body.Number(int(qint16(c)));
            m_body.Put('?');
        }
    }

    QByteArray Assemble() {
        const QByteArray body = m_body.Take();
        Output out(body.size() + 512);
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
            out.Put(";");
        }
        out.Put("}\n");
        out.Put(body);
        out.Put("}\n");
        return out.Take();
    }

    static void WriteFontName(Output& out, const QString& name) {
        for (const QChar ch : name) {
            const char16_t c = ch.unicode();
            out.Room(12);
            if (c == ';' || c == '\\' || c == '{' || c == '}' || c < 0x20) continue;
            if (c < 0x80) {
                out.Put(char(c));
            } else {
                out.Put("\\u", 2);
                out.Number(int(qint16(c)));
                out.Put('?');
            }
        }
    }

    const QTextDocument& m_document;
    const QFont m_defaultFont;
    Output m_body;
    const char* m_alignment = "\\ql";
    QHash<QString, int> m_fonts;
    QStringList m_fontOrder;
    QHash<QRgb, int> m_colors;
    QVector<QRgb> m_colorOrder;
    QHash<int, RunKey> m_keys;
    RunKey m_run;
    bool m_inRun = false;
};

}  // namespace

namespace Rtf {

QByteArray Write(const QTextDocument& document) { return Writer(document).Run(); }

}  // namespace Rtf
