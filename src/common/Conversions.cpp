#include "common/Conversions.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Globals {

bool StringToBoolean(const QString& text) {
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
            return StringToBoolean(text) || (!text.isEmpty() && LeadingInteger(text) != 0);
        }
        default:
            return false;
    }
}

qint64 LeadingInteger(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return 0;  // "+-3" is no number
    }
    qint64 result = 0;
    std::from_chars(first, last, result);
    return result;
}

double LeadingNumber(const QString& text) {
    const QByteArray bytes = text.trimmed().toUtf8();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+') ++first;
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
        return 0;
    double result = 0;
    std::from_chars(first, last, result, std::chars_format::fixed);
    return std::isfinite(result) ? result : 0;
}

}  // namespace Globals
