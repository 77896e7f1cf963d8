/*
 * Pins down two file helpers: one that strips a name of characters a path or file system would
 * treat specially, and one that creates a file nobody but its owner can open. The name helper is
 * run through a table of inputs, while the file helper is tried twice on one path, first with
 * nothing there and then with an older file still open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "common/Files.h"
#include "support/QtPrinters.h"

namespace {

TEST(FilesTest, ASafeFileNameKeepsNoPathOrReservedCharacter) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Smith-Jones", "Smith-Jones"}, {"../x", "x"},           {"a:b", "ab"},
        {"..\\..\\etc", "etc"},         {"/tmp/evil", "tmpevil"}, {"a*b?c\"d<e>f|g", "abcdefg"},
        {"  .hidden", "hidden"},        {"tab\there", "tabhere"}, {"Müller-Öberg", "Müller-Öberg"},
        {"...", ""},                    {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Globals::SafeFileName(QString::fromUtf8(test.name)), QString::fromUtf8(test.safe))
            << test.name;
}

// Even under a permissive umask, and over an older file that another reader holds open, the
// new file is its owner's alone and the older reader sees none of it.
TEST(FilesTest, AnOwnerOnlyFileIsNewAndClosedToOthersFromTheStart) {
    // With no umask bits set, nothing but CreateOwnerOnlyFile itself can withhold access from
    // group and others.
    const mode_t umaskBefore = umask(0);
    QTemporaryDir folder;
    const QString path = folder.filePath("log.txt");
    for (const bool hadOlder : {false, true}) {
        SCOPED_TRACE(hadOlder);
        QFile older(path);
        if (hadOlder) {
            ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(older.setPermissions(older.permissions() | QFile::ReadOther));
            older.write("old");
            older.close();
            ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        }
        QFile file(path);
        ASSERT_TRUE(Globals::CreateOwnerOnlyFile(file));
        // Qt's User flags speak for the current user, who is the owner here, so they are masked
        // out before the comparison.
        EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner);
        file.write("secret");
        file.close();
        if (hadOlder) {
            // Reading "old" through the earlier handle shows that the path got a new file;
            // truncating in place would have exposed the secret to it.
            EXPECT_EQ(older.readAll(), "old");
        }
    }
    umask(umaskBefore);
}

}  // namespace
