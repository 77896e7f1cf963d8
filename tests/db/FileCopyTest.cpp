/*
 * Runs Globals::CopyFileOrFolder on files in a temporary folder and checks both its result and
 * what is left on disk afterwards. The tests create their input with Write, copy, and compare the
 * outcome through Read, looking also for a leftover ".partial" file beside the target.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "db/DatabaseFiles.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"

namespace {

class FileCopyTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    static void Write(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // The marker text keeps a file that cannot be opened apart from an empty one in a
        // comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_folder;
};

TEST_F(FileCopyTest, AFileReplacesAnExistingDestination) {
    Write(Path("source.txt"), "new contents");
    Write(Path("target.txt"), "old");
    EXPECT_TRUE(Globals::CopyFileOrFolder(Path("source.txt"), Path("target.txt")));
    EXPECT_EQ(Read(Path("target.txt")), "new contents");
    EXPECT_FALSE(QFileInfo::exists(Path("target.txt.partial")));
}

TEST_F(FileCopyTest, AFailedCopyKeepsTheDestination) {
    // The source has 1,048,576 bytes, sixteen times the 65,536 given to the limit below, so the
    // copy is expected to fail.
    Write(Path("source.txt"), QByteArray(1 << 20, 's'));
    Write(Path("target.txt"), "old");
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(Globals::CopyFileOrFolder(Path("source.txt"), Path("target.txt")));
    }
    EXPECT_EQ(Read(Path("target.txt")), "old");
    EXPECT_FALSE(QFileInfo::exists(Path("target.txt.partial")));
}

TEST_F(FileCopyTest, AFolderIsCopiedIntoAFolderOfItsName) {
    Write(Path("tree/a.txt"), "a");
    Write(Path("tree/sub/b.txt"), "b");
    QDir().mkpath(Path("into"));
    EXPECT_TRUE(Globals::CopyFileOrFolder(Path("tree"), Path("into")));
    // The source folder's own name is kept: tree/a.txt arrives as into/tree/a.txt.
    EXPECT_EQ(Read(Path("into/tree/a.txt")), "a");
    EXPECT_EQ(Read(Path("into/tree/sub/b.txt")), "b");
    EXPECT_FALSE(Globals::CopyFileOrFolder(Path("missing"), Path("into")));
}

}  // namespace
