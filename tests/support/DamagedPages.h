#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

// Four bytes of one page of a closed database file inverted (pages counted
// from 0, of 4096 bytes); by default a page from the middle of the file.
inline void DamagePage(const QString& path, qint64 page = -1) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    if (page < 0) page = file.size() / 4096 / 2;
    ASSERT_TRUE(file.seek(page * 4096 + 2000));
    QByteArray bytes = file.read(4);
    for (char& byte : bytes) byte = char(~byte);
    ASSERT_TRUE(file.seek(page * 4096 + 2000));
    ASSERT_EQ(file.write(bytes), 4);
}
