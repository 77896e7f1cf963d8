/*
 * Works out which character set a file's opening bytes point to and turns its lines into QString.
 * Detect tries byte-order marks, then zero bytes, then the header's CHAR value, which CharValue
 * extracts and FromCharValue maps to a set. A LineDecoder made for that set then decodes line by
 * line, and its two flags build up over all lines, so they tell about the whole file only after
 * the last one.
 */
#include "import/gedcom/GedcomCharset.h"

#include <array>

namespace GedcomCharset {

namespace {

// ANSEL's letters and signs from A1 to CF; 0 where the set has none.
constexpr std::array<char16_t, 0x2F> kAnselSigns = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,  // A1-A8
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,               // A9-AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0-B7
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8-BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0-C7
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8-CF
};

// ANSEL's combining marks from E0 to FE.
constexpr std::array<char16_t, 0x1F> kAnselMarks = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,          // F8-FE
};

constexpr char16_t kReplacement = 0xFFFD;

// The range test must come before the table lookup; a byte outside the range or with a 0 entry
// becomes the replacement character.
char16_t AnselSign(uchar byte) {
    if (byte >= 0xA1 && byte <= 0xCF && kAnselSigns[byte - 0xA1]) return kAnselSigns[byte - 0xA1];
    return kReplacement;
}

bool IsAnselMark(uchar byte) { return byte >= 0xE0 && byte <= 0xFE && kAnselMarks[byte - 0xE0]; }

bool IsAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (uchar(c) >= 0x80) return false;
    return true;
}

// The CHAR value of the header record found at the start of the file.
QString CharValue(QByteArrayView start) {
    bool inHeader = false;
    qsizetype at = 0;
    while (at < start.size()) {
        qsizetype end = at;
        while (end < start.size() && start[end] != '\n' && start[end] != '\r') ++end;
        // Latin-1 gives every byte a character, so the line can be searched before its set is
        // known. Simplifying also drops indentation and doubled spaces.
        const QString line = QString::fromLatin1(start.sliced(at, end - at)).simplified();
        // In a CRLF file the LF then yields an empty line, which is skipped below.
        at = end + 1;
        if (line.isEmpty()) continue;
        if (line.startsWith(u"0 ")) {
            if (inHeader) break;  // the header record ended
            inHeader = true;
            continue;
        }
        // The size and space tests keep a longer tag such as "1 CHARSET" from matching. "1 CHAR
        // ANSEL" gives "ANSEL"; a bare "1 CHAR" gives an empty value, which Detect treats like no
        // CHAR line.
        if (line.startsWith(u"1 CHAR", Qt::CaseInsensitive) &&
            (line.size() == 6 || line[6] == u' '))
            return line.mid(6).trimmed();
    }
    return {};
}

// Every set but Ibm437 gets windows-1252, because LineDecoder also needs it as the fallback for
// UTF-8 files.
const char* CodePageName(Charset charset) {
    return charset == Charset::Ibm437 ? "IBM437" : "windows-1252";
}

}  // namespace

std::optional<Charset> FromCharValue(QStringView value) {
    // Case and spaces do not count, so "ibm pc" is found as "IBMPC".
    const QString name = value.trimmed().toString().toUpper().remove(u' ');
    if (name == u"UTF-8" || name == u"UTF8" || name == u"ASCII" || name == u"ANSI-ASCII" ||
        name == u"UNICODE" || name == u"UTF-16" || name == u"UTF16")
        return Charset::Utf8;  // UNICODE without a byte-order mark is read as UTF-8 here
    if (name == u"ANSI" || name == u"WINDOWS" || name == u"WINDOWS-1252" || name == u"CP1252")
        return Charset::Windows1252;
    if (name == u"IBMPC" || name == u"IBM-PC" || name == u"CP437" || name == u"IBM437")
        return Charset::Ibm437;
    if (name == u"ANSEL") return Charset::Ansel;
    return std::nullopt;
}

Detected Detect(QByteArrayView start) {
    const auto startsWith = [&](QByteArrayView prefix) { return start.startsWith(prefix); };
    if (startsWith("\xEF\xBB\xBF")) return {Charset::Utf8, 3, true};
    if (startsWith("\xFF\xFE")) return {Charset::Utf16LE, 2, true};
    if (startsWith("\xFE\xFF")) return {Charset::Utf16BE, 2, true};
    // Without a mark, UTF-16 shows itself by the zero byte beside the first digit.
    if (start.size() >= 2 && start[1] == '\0' && start[0] != '\0')
        return {Charset::Utf16LE, 0, true};
    if (start.size() >= 2 && start[0] == '\0' && start[1] != '\0')
        return {Charset::Utf16BE, 0, true};
    const QString value = CharValue(start);
    // Without a CHAR value the defaults stand: UTF-8, no mark to skip, and known.
    if (value.isEmpty()) return {};
    const std::optional<Charset> named = FromCharValue(value);
    // A name that is not listed is read as UTF-8 too, but with isKnown false, so that the caller
    // can tell a guess from a choice.
    return {named.value_or(Charset::Utf8), 0, named.has_value()};
}

QString FromAnsel(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    QString marks;  // waiting for their base letter
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        // Several marks before one letter queue up here and follow it in the order they were read.
        if (IsAnselMark(byte)) {
            marks.append(QChar(kAnselMarks[byte - 0xE0]));
            continue;
        }
        text.append(QChar(byte < 0x80 ? char16_t(byte) : AnselSign(byte)));
        text.append(marks);
        marks.clear();
    }
    // Marks at the end of the line have no base letter left to follow, yet are kept.
    text.append(marks);
    return text.normalized(QString::NormalizationForm_C);
}

LineDecoder::LineDecoder(Charset charset)
    : m_charset(charset),
      m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless),
      m_codePage(CodePageName(charset), QStringConverter::Flag::Stateless) {}

QString LineDecoder::Decode(QByteArrayView line) {
    // Returning before the flag is set keeps hadNonAscii false for a file of pure ASCII, whatever
    // its set.
    if (IsAscii(line)) return QString::fromLatin1(line);
    m_hadNonAscii = true;
    switch (m_charset) {
        case Charset::Ansel:
            return FromAnsel(line);
        case Charset::Windows1252:
        case Charset::Ibm437:
            return m_codePage.decode(line);
        default:
            break;
    }
    // The conversion to QString is what runs the decoder, so it must happen before hasError is
    // asked.
    QString text = m_utf8.decode(line);
    if (!m_utf8.hasError()) return text;
    // The error stays set until the state is reset; without this, each later non-ASCII line would
    // go to the code page as well.
    m_utf8.resetState();
    m_hadInvalidUtf8 = true;
    return m_codePage.decode(line);
}

}  // namespace GedcomCharset
