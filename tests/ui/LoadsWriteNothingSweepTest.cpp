#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cstring>

#include "app/App.h"
#include "db/Database.h"
#include "support/StatementCounter.h"
#include "ui/ProgramViews.h"
#include "ui/ProgramViewsFixture.h"

namespace {

// The bytes of the database file and of its journal or log beside it.
QByteArray FilesHash(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : {path, path + "-wal", path + "-journal"}) {
        QFile file(name);
        hash.addData(name.toUtf8());
        if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
    }
    return hash.result();
}

// The statements that may change a row, to name a write that a test found.
QString Writes(const QStringList& statements) {
    QStringList writes;
    for (const QString& text : statements)
        if (!text.trimmed().startsWith("SELECT", Qt::CaseInsensitive)) writes.append(text);
    return writes.join("\n");
}

// Counts the rows changed in the database file; the temporary tables that
// reads fill with their lists of ids are the connection's own.
class StoredRowChanges {
  public:
    explicit StoredRowChanges(sqlite3* connection) : m_connection(connection) {
        sqlite3_update_hook(connection, &StoredRowChanges::Changed, this);
    }
    ~StoredRowChanges() { sqlite3_update_hook(m_connection, nullptr, nullptr); }
    StoredRowChanges(const StoredRowChanges&) = delete;
    StoredRowChanges& operator=(const StoredRowChanges&) = delete;
    int count = 0;

  private:
    static void Changed(void* self, int, const char* database, const char*, sqlite3_int64) {
        if (std::strcmp(database, "temp") != 0) ++static_cast<StoredRowChanges*>(self)->count;
    }
    sqlite3* m_connection;
};

// Every view of the window list, opened on the views' data in a fresh and in
// a lived-in database: showing what is stored changes nothing in the
// database, neither a row nor a byte of the file.
class LoadsWriteNothingSweepTest : public ProgramViewsFixture,
                                   public ::testing::WithParamInterface<ViewOnFixture> {
  protected:
    void SetUp() override {
        ProgramViewsFixture::SetUp();
        AddViewData();
        window->show();
        QApplication::processEvents();
        Grow(std::get<1>(GetParam()));
        QApplication::processEvents();
    }
};

TEST_P(LoadsWriteNothingSweepTest, OpeningTheViewWritesNothing) {
    const ProgramViews::View& view = ProgramViews::All().at(std::get<0>(GetParam()));
    const QString path = App::db->Path();
    const QByteArray bytes = FilesHash(path);

    StatementCounter statements(*App::db);
    const StoredRowChanges changes(App::db->Handle());
    const std::unique_ptr<QWidget> opened = view.open(*window, platform);
    QApplication::processEvents();

    EXPECT_EQ(changes.count, 0)
        << "rows written by:\n"
        << Writes(statements.statements).toStdString();
    EXPECT_TRUE(FilesHash(path) == bytes) << "the file changed";
    EXPECT_TRUE(statements.statements.filter("BEGIN IMMEDIATE").isEmpty())
        << "a write transaction begun by:\n"
        << Writes(statements.statements).toStdString();
    if (opened) opened->hide();
}

INSTANTIATE_TEST_SUITE_P(EveryView, LoadsWriteNothingSweepTest, EveryViewOnBothFixtures(),
                         ViewOnFixtureName);

}  // namespace
