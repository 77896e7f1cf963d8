/*
 * Converts numbers and flags to text and back. The number readers go through ReadAscii, take the
 * number at the start of the trimmed text and give 0 when there is none; FlagValue builds on them.
 * They use std::from_chars and std::to_chars, so the user's locale has no influence.
 */
#include "common/Conversions.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Globals {

// Returns the end of the characters and writes no terminating zero; the buffer must hold
// kOneDecimalSize characters.
char* OneDecimalDigits(double value, char* buffer) {
    // The characters are those of the exact value rounded to a tenth, but a
    // value exactly halfway between two tenths goes away from zero.
    const double tenths = value * 10.0;
    // The fma is zero only when the multiplication by 10 was exact, so only true halves are moved.
    // 0.25 gives 2.5 tenths and becomes 0.3, where to_chars alone would give 0.2; 0.35 is stored
    // slightly below its half and stays 0.3.
    if (std::isfinite(tenths) && std::fma(value, 10.0, -tenths) == 0.0 &&
        std::abs(tenths - std::trunc(tenths)) == 0.5)
        value = (std::trunc(tenths) + (tenths > 0 ? 1.0 : -1.0)) / 10.0;
    return std::to_chars(buffer, buffer + kOneDecimalSize, value, std::chars_format::fixed, 1).ptr;
}

QString OneDecimalText(double value) {
    char digits[kOneDecimalSize];
    const char* end = OneDecimalDigits(value, digits);
    return QString::fromLatin1(digits, end - digits);
}

QString ChromosomeName(qint64 chr) {
    return chr == 23 ? QStringLiteral("X") : QString::number(chr);
}

namespace {

// Gives the trimmed text to the reader as bytes. Numbers are ASCII: a short
// text is copied without allocating, any other character stopping the number
// as its UTF-8 bytes would; a long one is read in UTF-8.
template <typename Reader>
auto ReadAscii(QStringView text, Reader read) {
    constexpr qsizetype kShortText = 64;
    text = text.trimmed();
    if (text.size() > kShortText) {
        const QByteArray bytes = text.toUtf8();
        return read(bytes.constData(), bytes.constData() + bytes.size());
    }
    char buffer[kShortText];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        buffer[i] = unit < 0x80 ? char(unit) : '\x01';
    }
    return read(buffer, buffer + text.size());
}

}  // namespace

bool StringToBoolean(const QString& text) {
    // Spaces are not trimmed here, so " True" is false; FlagValue trims before it asks.
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QString BooleanToString(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool FlagValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
            return value.toLongLong() != 0;
        case QMetaType::Double:
            return value.toDouble() != 0;
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            // "True", "1" and "-1" are true; "0", "no" and the empty text are false.
            return StringToBoolean(text) || (!text.isEmpty() && LeadingInteger(text) != 0);
        }
        default:
            return false;
    }
}

qint64 LeadingInteger(QStringView text) {
    return ReadAscii(text, [](const char* first, const char* last) {
        if (first != last && *first == '+') {
            ++first;
            if (first != last && *first == '-') return qint64(0);  // "+-3" is no number
        }
        qint64 result = 0;
        // Reads "12 cM" as 12. A number too large for qint64 leaves the result at 0. A leading "+"
        // has to be skipped beforehand, as from_chars does not accept one.
        std::from_chars(first, last, result);
        return result;
    });
}

double LeadingNumber(QStringView text) {
    return ReadAscii(text, [](const char* first, const char* last) {
        if (first != last && *first == '+') ++first;
        const char* digits = first != last && *first == '-' ? first + 1 : first;
        // Keeps out "inf" and "nan", which from_chars would read as numbers.
        if (digits == last ||
            !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
            return 0.0;
        double result = 0;
        // The fixed format takes no exponent, so "1e5" reads as 1.
        std::from_chars(first, last, result, std::chars_format::fixed);
        return std::isfinite(result) ? result : 0.0;
    });
}

bool BeginsWithNumber(QStringView text) {
    const QStringView trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) ++i;
    if (i < trimmed.size() && trimmed[i] == u'.') ++i;
    // The limit of 128 shuts out the digits of other scripts, which isDigit accepts. ".5" and "-3
    // cM" pass; "-" alone does not.
    return i < trimmed.size() && trimmed[i].isDigit() && trimmed[i].unicode() < 128;
}

// A value that survives the trip through float unchanged is replaced by the shortest decimal that
// names that float: 0.10000000149011612 becomes 0.1. Others, such as a double 0.1, are returned as
// they are.
double WithoutFloatNoise(double value) {
    const float single = static_cast<float>(value);
    if (!std::isfinite(single) || static_cast<double>(single) != value) return value;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, single).ptr;
    double shortest = value;
    std::from_chars(text, end, shortest);
    return shortest;
}

}  // namespace Globals
