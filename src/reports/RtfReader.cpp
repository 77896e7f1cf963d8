// The RTF reader: a single pass over the text with an explicit stack of group
// states, so that damaged or hostile input costs no more than its length.

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reports/Rtf.h"
#include "reports/RtfRunStyle.h"
#include "reports/WindowsCodePages.h"

namespace {

// Groups nested deeper than this are passed over whole.
constexpr int kMaxDepth = 200;
// A longer control word is read to its end and then ignored; the longest word in the table has 18
// letters.
constexpr int kMaxWordLength = 32;

// Where characters go: into the document, into a font name, or, in the colour table, nowhere
// except that semicolons count. Skipped swallows the rest of its group.
enum class Destination : quint8 { Text, FontTable, ColorTable, Skipped };

// What a group inherits and gets back when it ends.
struct GroupState {
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    int color = 0;
    bool bold = false, italic = false, underline = false, hidden = false;
    int uc = 1;
    Destination destination = Destination::Text;
    // Kept per group but applied to a paragraph when it ends, so the value in force at "\par"
    // counts.
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The part of a group's state that decides a run's format. Runs with equal keys share one
// QTextCharFormat, so a new character property has to be added here, in TakeStyle and in FormatOf,
// or runs that differ in it would be merged.
struct CharKey {
    int font, halfPoints, color;
    bool bold, italic, underline;
    bool operator==(const CharKey& other) const = default;
};

size_t qHash(const CharKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.halfPoints, key.color, key.bold, key.italic,
                      key.underline);
}

enum class Word {
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    Font,
    FontSize,
    Color,
    DefaultFont,
    ParagraphDefault,
    Left,
    Centre,
    Right,
    UnicodeSkip,
    Unicode,
    Binary,
    Paragraph,
    Cell,
    Tab,
    EmDash,
    EnDash,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Bullet,
    Space,
    FontTable,
    FontCharset,
    CodePage,
    ColorTable,
    Red,
    Green,
    Blue,
    Skipped
};

// Built once, at the first call. The string_view keys point at string literals, which live as long
// as the program; a key made from a temporary string would dangle. Matching is by exact case, so
// "\B" is unknown.
const std::unordered_map<std::string_view, Word>& Words() {
    static const std::unordered_map<std::string_view, Word> words = [] {
        // Justified text is read as left, and line, section, page and row ends all become
        // paragraph ends.
        std::unordered_map<std::string_view, Word> map = {{"plain", Word::Plain},
                                                          {"b", Word::Bold},
                                                          {"i", Word::Italic},
                                                          {"ul", Word::Underline},
                                                          {"ulnone", Word::UnderlineNone},
                                                          {"v", Word::Hidden},
                                                          {"f", Word::Font},
                                                          {"fs", Word::FontSize},
                                                          {"cf", Word::Color},
                                                          {"deff", Word::DefaultFont},
                                                          {"pard", Word::ParagraphDefault},
                                                          {"ql", Word::Left},
                                                          {"qj", Word::Left},
                                                          {"qd", Word::Left},
                                                          {"qc", Word::Centre},
                                                          {"qr", Word::Right},
                                                          {"uc", Word::UnicodeSkip},
                                                          {"u", Word::Unicode},
                                                          {"bin", Word::Binary},
                                                          {"par", Word::Paragraph},
                                                          {"line", Word::Paragraph},
                                                          {"sect", Word::Paragraph},
                                                          {"page", Word::Paragraph},
                                                          {"row", Word::Paragraph},
                                                          {"nestrow", Word::Paragraph},
                                                          {"cell", Word::Cell},
                                                          {"nestcell", Word::Cell},
                                                          {"tab", Word::Tab},
                                                          {"emdash", Word::EmDash},
                                                          {"endash", Word::EnDash},
                                                          {"lquote", Word::LeftQuote},
                                                          {"rquote", Word::RightQuote},
                                                          {"ldblquote", Word::LeftDoubleQuote},
                                                          {"rdblquote", Word::RightDoubleQuote},
                                                          {"bullet", Word::Bullet},
                                                          {"emspace", Word::Space},
                                                          {"enspace", Word::Space},
                                                          {"qmspace", Word::Space},
                                                          {"fonttbl", Word::FontTable},
                                                          {"fcharset", Word::FontCharset},
                                                          {"ansicpg", Word::CodePage},
                                                          {"colortbl", Word::ColorTable},
                                                          {"red", Word::Red},
                                                          {"green", Word::Green},
                                                          {"blue", Word::Blue}};
        // Double, dotted, wavy and other underlines all come out as the plain one.
        for (const char* word : {"uld", "uldb", "ulw", "uldash", "uldashd", "uldashdd", "ulth",
                                 "ulwave", "ulhwave", "ululdbwave", "ulhair", "ulthd", "ulthdash",
                                 "ulthdashd", "ulthdashdd", "ulldash", "ulthldash"})
            map.emplace(word, Word::Underline);
        // Groups whose contents are not running text; a picture's hex data, for one, would
        // otherwise appear as characters. A field's instruction is dropped here, while its result,
        // under a word that is not listed, is read as text.
        for (const char* word : {"stylesheet",
                                 "info",
                                 "pict",
                                 "object",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "annotation",
                                 "fldinst",
                                 "listtable",
                                 "listoverridetable",
                                 "revtbl",
                                 "rsidtbl",
                                 "generator",
                                 "themedata",
                                 "colorschememapping",
                                 "datastore",
                                 "latentstyles",
                                 "xmlnstbl",
                                 "filetbl",
                                 "nonshppict",
                                 "shp",
                                 "pn",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "atnid",
                                 "atnauthor",
                                 "bkmkstart",
                                 "bkmkend",
                                 "template",
                                 "userprops",
                                 "docvar",
                                 "private"})
            map.emplace(word, Word::Skipped);
        return map;
    }();
    return words;
}

// Control characters and object marks, which the writer drops too.
bool IsDropped(char16_t c) {
    // A tab is the one control character below 0x20 that gets through. U+FFFC is the placeholder
    // that Qt puts in a text for an embedded object, and here there would be no object behind it.
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0) || c == 0xFFFC;
}

bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
int HexValue(char16_t c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
  public:
    // Keeps pointers into the text and a cursor in the document, so both must last as long as the
    // reader is used. m_end is computed from m_at, which works because m_at is declared first.
    Reader(QStringView rtf, QTextDocument& document)
        : m_at(reinterpret_cast<const char16_t*>(rtf.data())),
          m_end(m_at + rtf.size()),
          m_cursor(&document),
          m_defaultFamily(document.defaultFont().family()) {
        m_stack.reserve(64);
    }

    // One edit block around the whole read: Qt lays the document out once at
    // the end instead of after every insert into a long paragraph.
    void Run() {
        m_cursor.beginEditBlock();
        Walk();
        m_cursor.endEditBlock();
    }

  private:
    void Walk() {
        while (m_at < m_end) {
            const char16_t c = *m_at++;
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    if (!CloseGroup()) return;
                    break;
                case '\\':
                    Control();
                    break;
                // Line breaks in RTF source are layout of the file; paragraphs come from control
                // words.
                case '\r':
                case '\n':
                    break;
                default:
                    // A font name's own control characters come in hex; others
                    // standing in the table are layout.
                    if (c < 0x20 && m_state.destination == Destination::FontTable) break;
                    Character(c);
                    if (InPlainText()) PlainRun();
            }
        }
        // Reached when the text breaks off with groups still open; the last run is still in m_text
        // and would otherwise be lost.
        EndDocument();
    }

    bool Skipping() const { return m_overflow > 0 || m_state.destination == Destination::Skipped; }

    // Where each plain character (printable ASCII other than braces and the
    // backslash) would be appended to the text by Character.
    bool InPlainText() const {
        // A new reason for Character to drop or divert a plain character needs a test here as
        // well, or PlainRun would let it through.
        return m_state.destination == Destination::Text && !Skipping() && m_skipFallback == 0 &&
               !m_state.hidden;
    }

    static bool IsPlain(char16_t c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; }

    // The plain characters that follow, appended at once as Character appends
    // each: none of them changes the reader's state.
    void PlainRun() {
        const char16_t* const from = m_at;
        while (m_at < m_end && IsPlain(*m_at)) ++m_at;
        if (m_at == from) return;
        m_highSurrogate = 0;
        if (m_styleChanged) TakeStyle();
        if (m_cellPending) {
            m_cellPending = false;
            m_text.append(QChar('\t'));
        }
        m_text.append(reinterpret_cast<const QChar*>(from), m_at - from);
    }

    void OpenGroup() {
        // Such a group gets no stack entry, just a count, so that its closing brace is matched
        // with it and not with a group further out. With 200 saved states the next group makes the
        // count 1, and its end brings back 0.
        if (m_overflow > 0 || m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    // False when the outermost group ended, which ends the document.
    bool CloseGroup() {
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        // An entry may end with its group instead of a semicolon. This has to come before the
        // state is restored, which may change the destination.
        if (m_state.destination == Destination::FontTable) CommitFont();
        // A single saved state is the one from before the first brace, so this brace closes the
        // document.
        if (m_stack.size() <= 1) {
            EndDocument();
            return false;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        // The restored style may differ from that of the text collected so far; TakeStyle compares
        // them when the next character comes.
        m_styleChanged = true;
        // Fallback characters do not reach past the end of their group.
        m_skipFallback = 0;
        return true;
    }

    void Control() {
        if (m_at == m_end) return;
        const char16_t c = *m_at;
        if (!IsLetter(c)) {
            ++m_at;
            Symbol(c);
            return;
        }
        char word[kMaxWordLength];
        int length = 0;
        bool tooLong = false;
        while (m_at < m_end && IsLetter(*m_at)) {
            if (length < kMaxWordLength)
                word[length++] = char(*m_at);
            else
                tooLong = true;
            ++m_at;
        }
        bool hasParameter = false;
        bool negative = false;
        qint64 parameter = 0;
        // A minus sign counts as part of the parameter when a digit follows; otherwise it is left
        // as text.
        if (m_at + 1 < m_end && *m_at == '-' && IsDigit(m_at[1])) {
            negative = true;
            ++m_at;
        }
        while (m_at < m_end && IsDigit(*m_at)) {
            // The limit stops the value from overflowing while the remaining digits are still
            // consumed; the clamp below then brings it into the range of int.
            if (parameter < 100000000000LL) parameter = parameter * 10 + (*m_at - '0');
            hasParameter = true;
            ++m_at;
        }
        // One blank after a control word belongs to it; a second is text.
        if (m_at < m_end && *m_at == ' ') ++m_at;
        parameter = std::clamp<qint64>(negative ? -parameter : parameter, INT_MIN, INT_MAX);
        const auto known = Words().find(std::string_view(word, size_t(length)));
        if (tooLong || known == Words().end()) return;
        // Binary data is stepped over even in skipped groups, since its bytes may look like braces
        // and would upset the nesting.
        if (known->second == Word::Binary) {
            SkipBinary(parameter);
        } else if (!Skipping()) {
            Apply(known->second, hasParameter, int(parameter));
        }
    }

    // A count beyond the end stops at the end, and a negative one moves nothing.
    void SkipBinary(qint64 count) { m_at += std::clamp<qint64>(count, 0, m_end - m_at); }

    void Symbol(char16_t c) {
        switch (c) {
            case '\'':
                Hex();
                return;
            case '*':
                // "\*" marks a destination that a reader may ignore if it does not know it; here
                // its whole group is passed over, known word or not. Among overflowing groups the
                // state belongs to a group further out and must stay as it is.
                if (m_overflow == 0) m_state.destination = Destination::Skipped;
                return;
            case '\\':
            case '{':
            case '}':
                Character(c);
                return;
            case '~':
                Character(0x00A0);
                return;
            case '_':
                Character(0x2011);
                return;
            case '\r':
            case '\n':
                // A backslash before a line break is another spelling of "\par". This bypasses
                // Character, so skipped groups are tested here.
                if (!Skipping()) Apply(Word::Paragraph, false, 0);
                return;
            case '\t':
                Character('\t');
                return;
            default:
                return;  // "\-", "\|", "\:" and unknown symbols
        }
    }

    void Hex() {
        int value = 0;
        for (int digit = 0; digit < 2; ++digit) {
            if (m_at == m_end) return;
            const int nibble = HexValue(*m_at);
            // A bad digit is not consumed and is read again as ordinary input: "\'4x" loses the 4
            // and keeps the x.
            if (nibble < 0) return;
            value = value * 16 + nibble;
            ++m_at;
        }
        // For "\'e9" the value is 14 * 16 + 9 = 233, one byte in the font's code page. It is
        // marked as escaped so that a ";" written this way does not end a font name.
        Character(WindowsCodePages::ToUnicode(CodePageOfFont(), static_cast<unsigned char>(value)),
                  true);
    }

    // The code page of the font in use, or of the one that the font table names.
    int CodePageOfFont() const {
        // Within the font table the font being defined decides, not the one in force for text. A
        // font without a code page of its own falls back on the document's.
        const int font = m_state.destination == Destination::FontTable ? m_fontNumber
                         : m_state.font < 0                            ? m_defaultFont
                                                                       : m_state.font;
        return m_fontCodePages.value(font, m_codePage);
    }

    void Apply(Word word, bool hasParameter, int parameter) {
        // A switch word without a parameter turns on: "\b" and "\b1" set bold, "\b0" clears it.
        const bool on = !hasParameter || parameter != 0;
        switch (word) {
            case Word::Plain:
                SetStyle([](GroupState& s) {
                    s.font = -1;
                    s.halfPoints = 24;
                    s.color = 0;
                    s.bold = s.italic = s.underline = s.hidden = false;
                });
                break;
            case Word::Bold:
                SetStyle([on](GroupState& s) { s.bold = on; });
                break;
            case Word::Italic:
                SetStyle([on](GroupState& s) { s.italic = on; });
                break;
            case Word::Underline:
                SetStyle([on](GroupState& s) { s.underline = on; });
                break;
            case Word::UnderlineNone:
                SetStyle([](GroupState& s) { s.underline = false; });
                break;
            case Word::Hidden:
                SetStyle([on](GroupState& s) { s.hidden = on; });
                break;
            case Word::Font:
                if (m_state.destination == Destination::FontTable) {
                    // In the table "\f" starts an entry, so a name still open is stored under the
                    // old number before the number changes.
                    CommitFont();
                    m_fontNumber = parameter;
                } else {
                    SetStyle([parameter](GroupState& s) { s.font = parameter; });
                }
                break;
            case Word::FontSize:
                // A size of zero or less is ignored, and 3276 half points, or 1638 points, is the
                // upper limit.
                if (parameter > 0)
                    SetStyle(
                        [parameter](GroupState& s) { s.halfPoints = std::min(parameter, 3276); });
                break;
            case Word::Color:
                // Zero means the automatic colour, and negative indexes are treated the same.
                SetStyle([parameter](GroupState& s) { s.color = std::max(parameter, 0); });
                break;
            case Word::DefaultFont:
                m_defaultFont = parameter;
                break;
            case Word::ParagraphDefault:
            case Word::Left:
                // Alignment goes around SetStyle because it belongs to the paragraph and does not
                // end a run.
                m_state.alignment = Qt::AlignLeft;
                break;
            case Word::Centre:
                m_state.alignment = Qt::AlignHCenter;
                break;
            case Word::Right:
                m_state.alignment = Qt::AlignRight;
                break;
            case Word::UnicodeSkip:
                m_state.uc = std::clamp(parameter, 0, 8);
                break;
            case Word::Unicode:
                // RTF writes code units as signed 16-bit numbers; the unsigned form is accepted
                // too, and values outside both are ignored.
                if (hasParameter && parameter >= -32768 && parameter <= 65535) Unicode(parameter);
                break;
            case Word::Paragraph:
                if (m_state.destination == Destination::Text) EndParagraph(true);
                break;
            case Word::Cell:
                // A cell's end becomes a tab once the row goes on; an empty cell
                // adds just its own.
                if (m_state.destination == Destination::Text) {
                    // The pending mark is cleared before Character, which would otherwise write
                    // the earlier cell's tab as well. So "a\cell\cell b" gives a, two tabs and b,
                    // while a row's last cell leaves no tab because the paragraph's end drops the
                    // mark.
                    const bool emptyCell = m_cellPending;
                    m_cellPending = false;
                    if (emptyCell) Character('\t');
                    m_cellPending = true;
                }
                break;
            case Word::Tab:
                Character('\t');
                break;
            case Word::EmDash:
                Character(0x2014);
                break;
            case Word::EnDash:
                Character(0x2013);
                break;
            case Word::LeftQuote:
                Character(0x2018);
                break;
            case Word::RightQuote:
                Character(0x2019);
                break;
            case Word::LeftDoubleQuote:
                Character(0x201C);
                break;
            case Word::RightDoubleQuote:
                Character(0x201D);
                break;
            case Word::Bullet:
                Character(0x2022);
                break;
            case Word::Space:
                Character(' ');
                break;
            case Word::FontTable:
                m_state.destination = Destination::FontTable;
                break;
            case Word::FontCharset:
                // The first character set mapped for a font stays; one that OfCharset does not map
                // leaves the font on the document's page.
                if (m_state.destination == Destination::FontTable && m_fontNumber >= 0 &&
                    !m_fontCodePages.contains(m_fontNumber)) {
                    if (const std::optional<int> page = WindowsCodePages::OfCharset(parameter))
                        m_fontCodePages.insert(m_fontNumber, *page);
                }
                break;
            case Word::CodePage:
                if (WindowsCodePages::isKnown(parameter)) m_codePage = parameter;
                break;
            case Word::ColorTable:
                m_state.destination = Destination::ColorTable;
                break;
            case Word::Red:
                m_colorParts[0] = std::clamp(parameter, 0, 255);
                m_hasColorPart = true;
                break;
            case Word::Green:
                m_colorParts[1] = std::clamp(parameter, 0, 255);
                m_hasColorPart = true;
                break;
            case Word::Blue:
                m_colorParts[2] = std::clamp(parameter, 0, 255);
                m_hasColorPart = true;
                break;
            case Word::Skipped:
                m_state.destination = Destination::Skipped;
                break;
            case Word::Binary:
                break;
        }
    }

    // Marks the style as changed without flushing: several style words in a row cost no run until
    // a character arrives.
    template <class Change>
    void SetStyle(Change change) {
        change(m_state);
        m_styleChanged = true;
    }

    void Unicode(int parameter) {
        // Cleared first, or this character could itself be taken for a fallback of the one before;
        // set afterwards, so that the next uc characters are dropped. A parameter of -10179
        // becomes 55357, the first half of a surrogate pair.
        m_skipFallback = 0;
        Character(char16_t(parameter < 0 ? parameter + 65536 : parameter), true);
        m_skipFallback = m_state.uc;
    }

    // One character of the current destination; fallbacks of "\u", hidden
    // text, control characters and unpaired surrogates are dropped. An
    // escaped character ("\'hh", "\uN") is the font name's own, even a ";"
    // or a blank at either end.
    void Character(char16_t c, bool escaped = false) {
        if (Skipping()) return;
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        switch (m_state.destination) {
            case Destination::FontTable:
                FontNameCharacter(c, escaped);
                return;
            case Destination::ColorTable:
                if (c == ';') CommitColor();
                return;
            case Destination::Skipped:
                return;
            case Destination::Text:
                break;
        }
        if (m_state.hidden || IsDropped(c)) return;
        if (c == 0x2028 || c == 0x2029) {
            EndParagraph(true);
            return;
        }
        if (QChar::isHighSurrogate(c)) {
            // Held back until its other half comes; if a different character is to be written
            // first, it is discarded.
            m_highSurrogate = c;
            return;
        }
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        const bool low = QChar::isLowSurrogate(c);
        if (low && !high) return;
        // The style is settled before either half is appended, so a flush cannot split the pair
        // between two runs.
        if (m_styleChanged) TakeStyle();
        if (m_cellPending) {
            m_cellPending = false;
            m_text.append(QChar('\t'));
        }
        if (low) m_text.append(QChar(high));
        m_text.append(QChar(c));
    }

    void TakeStyle() {
        m_styleChanged = false;
        const CharKey key{m_state.font, m_state.halfPoints, m_state.color,
                          m_state.bold, m_state.italic,     m_state.underline};
        // A change that was undone before a character came, as in an empty bold group, does not
        // split the run. m_hasTextKey covers the first character, when m_textKey holds no real
        // style yet.
        if (key == m_textKey && m_hasTextKey) return;
        // The collected text still belongs to the old key, so it goes out before the key is
        // replaced.
        FlushText();
        m_textKey = key;
        m_hasTextKey = true;
    }

    const QTextCharFormat& FormatOf(const CharKey& key) {
        const auto found = m_formats.constFind(key);
        if (found != m_formats.constEnd()) return *found;
        RtfRunStyle style;
        const int font = key.font < 0 ? m_defaultFont : key.font;
        // A font number missing from the table takes the default font's name, and without that the
        // document's own family.
        style.family = m_fonts.value(font, m_fonts.value(m_defaultFont, m_defaultFamily));
        style.halfPoints = key.halfPoints;
        if (key.color > 0 && key.color < m_colors.size()) style.color = m_colors.at(key.color);
        style.bold = key.bold;
        style.italic = key.italic;
        style.underline = key.underline;
        // The reference points into the hash and holds until the next insert; FlushText uses it at
        // once.
        return *m_formats.insert(key, style.Format());
    }

    void FlushText() {
        if (m_text.isEmpty()) return;
        m_cursor.insertText(m_text, FormatOf(m_textKey));
        m_text.clear();
    }

    void EndParagraph(bool another) {
        // The text has to be in the document before the cursor moves on to a new block.
        FlushText();
        m_cellPending = false;
        m_highSurrogate = 0;
        QTextBlockFormat format;
        // The whole paragraph takes the alignment in force at its end, even if the word came after
        // its text.
        format.setAlignment(m_state.alignment);
        m_cursor.setBlockFormat(format);
        // The new block starts with blank formats, so nothing carries over from the paragraph
        // before; its alignment is set when it ends in turn.
        if (another) m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }

    void EndDocument() {
        if (m_ended) return;
        m_ended = true;
        EndParagraph(false);
    }

    void FontNameCharacter(char16_t c, bool escaped) {
        if (c == ';' && !escaped) {
            CommitFont();
            return;
        }
        const char16_t high = m_fontHighSurrogate;
        m_fontHighSurrogate = 0;
        if (QChar::isHighSurrogate(c)) {
            m_fontHighSurrogate = c;
            return;
        }
        if (QChar::isLowSurrogate(c)) {
            // A low half alone is dropped, and a high half is lost unless its partner comes next.
            if (!high) return;
            m_fontName.append(QChar(high));
        }
        // Blanks around a name are the table's layout, unless escaped.
        if (c == ' ' && !escaped && m_fontName.size() == m_fontNameLead) ++m_fontNameLead;
        m_fontName.append(QChar(c));
        if (escaped) m_fontNameKept = m_fontName.size();
    }

    void CommitFont() {
        // For " Arial ;" the closing blank is cut and then the one counted in m_fontNameLead,
        // leaving "Arial". Blanks up to m_fontNameKept stay, since an escaped character stands
        // there.
        QStringView name = m_fontName;
        while (name.size() > m_fontNameKept && name.endsWith(u' ')) name.chop(1);
        // The minimum matters for a name of blanks alone, already cut to nothing while the lead
        // still counts them.
        name = name.sliced(std::min(m_fontNameLead, name.size()));
        // The first name for a number is kept. Names before any "\f" have the number -1 and are
        // dropped.
        if (!name.isEmpty() && m_fontNumber >= 0 && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, name.toString());
        m_fontName.clear();
        m_fontNameLead = 0;
        m_fontNameKept = 0;
        m_fontHighSurrogate = 0;
    }

    // Runs at each semicolon, so a table ";\red255;" gives an automatic entry 0 and a red entry 1.
    // Parts that are not named count as 0.
    void CommitColor() {
        // The first entry is usually empty: the automatic colour.
        m_colors.append(m_hasColorPart ? QColor(m_colorParts[0], m_colorParts[1], m_colorParts[2])
                                       : QColor());
        m_colorParts[0] = m_colorParts[1] = m_colorParts[2] = 0;
        m_hasColorPart = false;
    }

    const char16_t* m_at;
    const char16_t* const m_end;
    QTextCursor m_cursor;
    const QString m_defaultFamily;

    GroupState m_state;
    std::vector<GroupState> m_stack;
    int m_overflow = 0;
    bool m_ended = false;

    int m_defaultFont = 0;
    int m_codePage = WindowsCodePages::kDefault;
    QHash<int, int> m_fontCodePages;  // fonts whose character set names a code page
    QHash<int, QString> m_fonts;
    int m_fontNumber = -1;
    QString m_fontName;
    qsizetype m_fontNameLead = 0;  // the unescaped blanks that begin it
    qsizetype m_fontNameKept = 0;  // up to its last escaped character
    char16_t m_fontHighSurrogate = 0;
    QVector<QColor> m_colors;  // as listed; an invalid one is automatic
    int m_colorParts[3] = {0, 0, 0};
    bool m_hasColorPart = false;

    // Characters of the current run, not yet in the document; inserting a run at a time spares one
    // document change per character.
    QString m_text;
    CharKey m_textKey{};
    bool m_hasTextKey = false;
    bool m_styleChanged = true;
    QHash<CharKey, QTextCharFormat> m_formats;
    int m_skipFallback = 0;
    char16_t m_highSurrogate = 0;
    // A cell has ended and its tab is owed, to be written when more text or another cell follows
    // in the row.
    bool m_cellPending = false;
};

}  // namespace

namespace Rtf {

bool IsRtf(QStringView text) { return text.startsWith(u"{\\rtf"); }

bool Read(QStringView rtf, QTextDocument& document) {
    const bool undo = document.isUndoRedoEnabled();
    // With undo off the load leaves nothing to step back through; switching it off also drops the
    // history the document had.
    document.setUndoRedoEnabled(false);
    document.clear();
    const bool isRtf = IsRtf(rtf);
    if (isRtf) {
        // One change for the whole text, so that the layout and a highlighter
        // go over it once rather than after every run of it.
        QTextCursor whole(&document);
        whole.beginEditBlock();
        Reader(rtf, document).Run();
        whole.endEditBlock();
    }
    // Both outcomes come through here, so the caller's undo setting is restored for text that is
    // not RTF as well.
    document.setUndoRedoEnabled(undo);
    return isRtf;
}

}  // namespace Rtf
