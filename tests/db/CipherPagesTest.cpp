/*
 * Checks that encrypted databases open whatever page size they were written with. CipherPages
 * remembers a size for each path and gives the order in which sizes are tried, so the tests
 * separate paths this session has seen from fresh copies. They cover reopening, wrong keys, a
 * journal left by a killed process and copies of a database. MakeFile builds the files through
 * Database, and OldPageFiles supplies those with old pages and reads the size back from disk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "db/CipherPages.h"
#include "db/Database.h"
#include "db/DatabaseFiles.h"
#include "support/OldPageFiles.h"
#include "support/QtPrinters.h"

namespace {

const QByteArray kKey = "page key";

class CipherPagesTest : public ::testing::Test {
  protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // A file with a table of rows that fill many pages, new or in the old page size.
    QString MakeFile(const QString& name, bool oldPages) {
        const QString path = PathOf(name);
        Database db(path);
        // An old file has to exist before it is opened, since Create makes one with the new page
        // size. Both ways end with the same open database, so the rows are written alike.
        if (oldPages) {
            OldPageFiles::Make(path, kKey);
            EXPECT_TRUE(db.Connect(kKey));
        } else {
            db.Create(kKey);
        }
        db.Execute("CREATE TABLE Rows (Id INTEGER PRIMARY KEY, Text TEXT)");
        db.Execute("CREATE INDEX RowsText ON Rows (Text)");
        db.Execute("BEGIN");
        for (int i = 0; i < 300; ++i)
            db.Execute("INSERT INTO Rows (Text) VALUES (?)", {QString(200, QChar('a' + i % 26))});
        db.Execute("COMMIT");
        return path;
    }

    // A copy that no open of this session has seen, as a file is at the next start.
    QString UnseenCopy(const QString& path, const QString& name) const {
        const QString copy = PathOf(name);
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    }

    static qint64 Rows(Database& db) {
        return db.Query("SELECT count(*) AS n FROM Rows").Integer("n");
    }

    // Each test has its own directory, which is deleted with the fixture together with any
    // journals in it.
    QTemporaryDir m_dir;
};

TEST_F(CipherPagesTest, EachFileReopensWithItsOwnPageSize) {
    const struct {
        const char* name;
        bool oldPages;
        int pageSize;
    } cases[] = {{"new.sqlite", false, CipherPages::kNewFiles},
                 {"old.sqlite", true, CipherPages::kOldFiles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString made = MakeFile(c.name, c.oldPages);
        EXPECT_EQ(OldPageFiles::PageSizeOnDisk(made, kKey), c.pageSize);
        // The file must consist of whole pages of the expected size.
        EXPECT_EQ(QFileInfo(made).size() % c.pageSize, 0);
        // Both paths are worked out before the first round, so the copy is taken before any extra
        // row is written, and each file still holds 300 rows when it is counted.
        for (const QString& path : {made, UnseenCopy(made, QString("unseen-") + c.name)}) {
            Database db(path);
            ASSERT_TRUE(db.Connect(kKey)) << path.toStdString();
            EXPECT_EQ(db.CipherPageSize(), c.pageSize);
            EXPECT_EQ(Rows(db), 300);
            db.Execute("INSERT INTO Rows (Text) VALUES ('written after the reopen')");
            EXPECT_EQ(db.QuickCheck(), "ok");
        }
        // Writing through a reopen keeps the file's pages.
        EXPECT_EQ(OldPageFiles::PageSizeOnDisk(made, kKey), c.pageSize);
    }
}

TEST_F(CipherPagesTest, AWrongKeyFailsOnEitherPageSize) {
    for (const bool oldPages : {false, true}) {
        SCOPED_TRACE(oldPages);
        const QString path = UnseenCopy(MakeFile("keyed.sqlite", oldPages), "wrong.sqlite");
        Database db(path);
        EXPECT_FALSE(db.Connect("not the key"));
        EXPECT_FALSE(db.IsOpen());
        ASSERT_TRUE(db.ConnectFailure().has_value());
        // SQLite keeps the basic result code in the low byte and puts details above it, so the
        // mask makes extended codes match too.
        EXPECT_EQ(db.ConnectFailure()->Code() & 0xFF, 26);  // SQLITE_NOTADB
        // The same object must be able to connect after a failed try, so a mistyped key does not
        // call for a new Database.
        EXPECT_TRUE(db.Connect(kKey));
        // Both rounds use the same names, and the copy in the second round would fail if these
        // files were still there.
        QFile::remove(PathOf("keyed.sqlite"));
        QFile::remove(path);
    }
}

// A process that ends inside a write leaves the old pages in a journal beside
// the file; the next open puts them back.
TEST_F(CipherPagesTest, AnUnfinishedWriteOfAnOldFileIsRolledBackAtTheNextOpen) {
    const struct {
        const char* name;
        QByteArray firstKey;
        bool thoughtNew;  // the session remembers the new page size for the path
    } cases[] = {{"RightKey", kKey, false},
                 {"WrongKeyFirst", "not the key", false},
                 {"RememberedAsNew", kKey, true}};
    // In the fast style the child runs the block straight after the fork and sees the file just
    // made. The threadsafe style would start the test program again, with another temporary
    // directory.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeFile(QString(c.name) + ".sqlite", true);
        // SIGKILL cannot be caught, so no destructor or rollback runs in the child and the journal
        // stays on disk. A failed connect exits with 1 instead, which does not count as the
        // expected end.
        EXPECT_EXIT(
            {
                Database db(path);
                if (!db.Connect(kKey)) std::exit(1);
                // A small cache makes the engine write changed pages before the commit.
                db.Execute("PRAGMA cache_size = 5");
                db.Execute("BEGIN");
                db.Execute("UPDATE Rows SET Text = Text || Text");
                db.Execute("DELETE FROM Rows WHERE Id % 3 = 0");
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        // An empty or absent journal would mean that nothing had to be rolled back, and the checks
        // below would prove nothing.
        ASSERT_GT(QFileInfo(path + "-journal").size(), 0);
        // Makes the wrong page size the remembered one, so the open must get past it without
        // spoiling the journal.
        if (c.thoughtNew) CipherPages::Note(path, CipherPages::kNewFiles);

        Database db(path);
        // A try with the wrong key must leave the journal usable, because the right key still
        // needs it afterwards.
        if (c.firstKey != kKey) {
            EXPECT_FALSE(db.Connect(c.firstKey));
        }
        ASSERT_TRUE(db.Connect(kKey));
        EXPECT_EQ(db.CipherPageSize(), CipherPages::kOldFiles);
        EXPECT_EQ(db.QuickCheck(), "ok");
        // The killed process had deleted every third row and doubled the texts to 400 characters.
        // 300 rows of at most 200 characters show that both changes are undone.
        EXPECT_EQ(Rows(db), 300);
        EXPECT_EQ(db.Query("SELECT max(length(Text)) AS n FROM Rows").Integer("n"), 200);
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    }
}

TEST_F(CipherPagesTest, ACheckedCopyIsFirstTriedWithItsSourcesPageSize) {
    const QString old = MakeFile("old.sqlite", true);
    const QString copy = PathOf("copy.sqlite");
    QString error;
    ASSERT_TRUE(Globals::CopyDatabaseFile(old, copy, error)) << error.toStdString();
    // The copy takes over the page size known for its source, so the old size comes first, while
    // an unknown path starts with the new one. Both lists hold both sizes, so a wrong first guess
    // costs one more try and not the open.
    EXPECT_EQ(CipherPages::SizesToTry(copy),
              std::vector<int>({CipherPages::kOldFiles, CipherPages::kNewFiles}));
    EXPECT_EQ(CipherPages::SizesToTry(PathOf("never.sqlite")),
              std::vector<int>({CipherPages::kNewFiles, CipherPages::kOldFiles}));
    Database db(copy);
    ASSERT_TRUE(db.Connect(kKey));
    EXPECT_EQ(Rows(db), 300);
}

}  // namespace
