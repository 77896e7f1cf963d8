#pragma once

#include <QByteArrayView>
#include <QString>

// Texts of many rows kept side by side in a few large blocks, so that letting
// the rows go frees a few blocks instead of one text at a time. A text given by
// the pool is an ordinary QString that shares its block: the block lives while
// any of its texts does, and a text copies itself out on its first change.
class TextPool {
  public:
    // The text as QString::fromUtf8 gives it; the null text for none.
    QString Add(QByteArrayView utf8);

  private:
    QString m_block;
    qsizetype m_used = 0;
};
