#include "import/Utf8Lines.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <utility>

namespace {

// Below the allocator's threshold for mapping blocks of their own, so that
// the memory of the blocks let go serves the allocations that follow.
constexpr qsizetype kBlockSize = 64 * 1024 - 64;

}  // namespace

Utf8Lines::Utf8Lines(const QStringList& lines) {
    m_places.reserve(lines.size());
    for (const QString& line : lines) Append(line);
}

void Utf8Lines::Append(QStringView line) {
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    char* const start = Room(3 * line.size());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    Filled(start, encoder.appendToBuffer(start, line) - start);
}

void Utf8Lines::Append(const char* bytes, qsizetype size) {
    char* const start = Room(size);
    std::copy_n(bytes, size, start);
    Filled(start, size);
}

char* Utf8Lines::Room(qsizetype most) {
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < most) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockSize, most));
    }
    QByteArray& block = m_blocks.back();
    const qsizetype offset = block.size();
    block.resize(offset + most);
    return block.data() + offset;
}

void Utf8Lines::Filled(const char* start, qsizetype size) {
    QByteArray& block = m_blocks.back();
    const qsizetype offset = start - block.constData();
    block.resize(offset + size);
    m_places.push_back({qint32(m_blocks.size() - 1), qint32(offset), qint32(size)});
}

namespace {

// A byte-order mark that starts a line is part of its text.
QStringDecoder LineDecoder() {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

}  // namespace

QByteArrayView Utf8Lines::BytesAt(qsizetype index) const {
    const Place& place = m_places[index];
    return QByteArrayView(m_blocks[place.block].constData() + place.offset, place.size);
}

QString Utf8Lines::at(qsizetype index) const { return LineDecoder().decode(BytesAt(index)); }

void Utf8Lines::ReadInto(qsizetype index, QString& text) const { DecodeInto(BytesAt(index), text); }

void Utf8Lines::DecodeInto(QByteArrayView bytes, QString& text) {
    QStringDecoder decoder = LineDecoder();
    text.resize(decoder.requiredSpace(bytes.size()));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.resize(end - text.constData());
}

QString Utf8Lines::TakeFirst() {
    QString first = at(0);
    m_places.erase(m_places.begin());
    return first;
}

void Utf8Lines::Reorder(const std::vector<qint32>& order) {
    // Copied into new blocks, so that the lines lie in their new order.
    Utf8Lines ordered;
    ordered.m_places.reserve(order.size());
    for (const qint32 from : order) {
        const Place& place = m_places[from];
        ordered.Append(m_blocks[place.block].constData() + place.offset, place.size);
    }
    *this = std::move(ordered);
}

void Utf8Lines::LetGoBefore(qsizetype index) {
    const qsizetype firstKept = index < size() ? m_places[index].block : qsizetype(m_blocks.size());
    for (; m_blocksLetGo < firstKept; ++m_blocksLetGo) m_blocks[m_blocksLetGo] = QByteArray();
}
