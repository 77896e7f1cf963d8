#include "db/TextPool.h"

#include <algorithm>

namespace {

constexpr qsizetype kBlockSize = 16384;
// Longer texts stand alone, so that a block is never mostly one text.
constexpr qsizetype kLongestPooled = kBlockSize / 8;

bool IsAscii(QByteArrayView utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char byte) { return uchar(byte) < 0x80; });
}

}  // namespace

QString TextPool::Add(QByteArrayView utf8) {
    if (utf8.isEmpty()) return {};
    const bool ascii = IsAscii(utf8);
    const QString decoded = ascii ? QString() : QString::fromUtf8(utf8);
    const qsizetype size = ascii ? utf8.size() : decoded.size();
    if (size > kLongestPooled) return ascii ? QString::fromUtf8(utf8) : decoded;
    // Each text ends in a null character, as every QString's does.
    if (m_block.isNull() || m_used + size + 1 > kBlockSize) {
        m_block = QString(kBlockSize, Qt::Uninitialized);
        m_used = 0;
    }
    // The block's room beyond its texts is written only here, while the pool holds it.
    QString::DataPointer& block = m_block.data_ptr();
    char16_t* text = block.data() + m_used;
    if (ascii)
        std::transform(utf8.begin(), utf8.end(), text, [](char byte) { return char16_t(byte); });
    else
        std::copy_n(decoded.utf16(), size, text);
    text[size] = u'\0';
    m_used += size + 1;
    block.d_ptr()->ref();
    return QString(QString::DataPointer(block.d_ptr(), text, size));
}
