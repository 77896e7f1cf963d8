#include "import/Utf8Lines.h"

#include <algorithm>
#include <utility>

namespace {

// Below the allocator's threshold for mapping blocks of their own, so the
// blocks reuse the memory of the texts let go before them.
constexpr qsizetype kBlockSize = 64 * 1024 - 64;

}  // namespace

Utf8Lines::Utf8Lines(QStringList lines) {
    m_places.reserve(lines.size());
    const bool owned = lines.isDetached();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Append(lines.at(i).toUtf8());
        if (owned) lines[i] = QString();
    }
}

void Utf8Lines::Append(const QByteArray& line) {
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < line.size()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockSize, line.size()));
    }
    QByteArray& block = m_blocks.back();
    m_places.push_back({qint32(m_blocks.size() - 1), qint32(block.size()), qint32(line.size())});
    block.append(line);
}

QString Utf8Lines::at(qsizetype index) const {
    const Place& place = m_places[index];
    return QString::fromUtf8(m_blocks[place.block].constData() + place.offset, place.size);
}

void Utf8Lines::Reorder(const std::vector<qint32>& order) {
    std::vector<Place> places;
    places.reserve(order.size());
    for (const qint32 from : order) places.push_back(m_places[from]);
    m_places = std::move(places);
}
