#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "common/TextHelpers.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace {

QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class DatabaseTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // A small encrypted database with one table and one row.
    QString MakeDatabase(const QString& name, const QByteArray& key) {
        Database db(PathOf(name));
        db.Create(key);
        db.Execute("create table if not exists Relatives (Id INTEGER, Relative_Name TEXT, "
                   "Status INTEGER, PRIMARY KEY (Id));");
        db.Execute("INSERT INTO Relatives (Relative_Name, Status) VALUES (?, ?)",
                   {"Zebediah Quackenbush", 3});
        return PathOf(name);
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseTest, WrongKeyOrNotADatabaseGivesFalseAndLeavesTheFileAlone) {
    const QString encrypted = MakeDatabase("a.sqlite", "right-key");
    const QString text = PathOf("notes.sqlite");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("This is not a database, just some notes.\n").repeated(100));
    }
    for (const QString& path : {encrypted, text}) {
        const QByteArray before = FileHash(path);
        Database db(path);
        EXPECT_FALSE(db.Connect("wrong-key")) << path.toStdString();
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(FileHash(path), before) << path.toStdString();
    }
    Database db(encrypted);
    EXPECT_TRUE(db.Connect("right-key"));
}

TEST_F(DatabaseTest, ConnectDoesNotCreateAMissingFile) {
    Database db(PathOf("missing.sqlite"));
    EXPECT_FALSE(db.Connect("key"));
    EXPECT_FALSE(QFile::exists(PathOf("missing.sqlite")));
}

TEST_F(DatabaseTest, ANameWithANulNeverReachesTheEngine) {
    const QString existing = MakeDatabase("a.sqlite", "key");
    for (const QString& path : {PathOf("new") + QChar(0) + ".sqlite", existing + QChar(0) + "x"}) {
        Database db(path);
        EXPECT_FALSE(db.Connect("key"));
        EXPECT_THROW(db.Create("key"), DatabaseError);
    }
    EXPECT_FALSE(QFile::exists(PathOf("new")));
}

TEST_F(DatabaseTest, FileOnDiskHoldsNoPlaintext) {
    const QString path = MakeDatabase("secret.sqlite", "right-key");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_GT(bytes.size(), 0);
    EXPECT_FALSE(bytes.contains("Quackenbush"));
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Relative_Name"));
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced) {
    Database db(MakeDatabase("bound.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    const QString hostile = "O'Brien'); DROP TABLE Relatives; --";
    db.Execute("INSERT INTO Relatives (Relative_Name) VALUES (?)", {hostile});
    RowSet rows = db.Query("SELECT Relative_Name FROM Relatives WHERE Relative_Name = ?", {hostile});
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_EQ(rows.Text("relative_name"), hostile);
    EXPECT_TRUE(db.HasTable("Relatives"));
}

TEST_F(DatabaseTest, RowSetReadsByNameAndSavesEditsById) {
    Database db(MakeDatabase("rows.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("INSERT INTO Relatives (Relative_Name, Status) VALUES ('Second', '12.7')");
    RowSet rows = db.Query("SELECT Id, Relative_Name, Status FROM Relatives ORDER BY Id");
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Integer("STATUS"), 3);
    rows.MoveToNextRow();
    EXPECT_EQ(rows.Integer("Status"), 12);  // text read as its leading whole number
    rows.SetValue("Relative_Name", "Renamed");
    rows.SaveRow("Relatives");
    EXPECT_EQ(rows.Text("Relative_Name"), "Renamed");
    rows.MoveToNextRow();
    EXPECT_TRUE(rows.AfterLastRow());
    EXPECT_THROW(rows.Text("Relative_Name"), DatabaseError);
    // The cursor goes both ways and tells when it stands before the first row.
    rows.MoveToLastRow();
    EXPECT_EQ(rows.Text("Relative_Name"), "Renamed");
    rows.MoveToPreviousRow();
    EXPECT_FALSE(rows.BeforeFirstRow());
    rows.MoveToPreviousRow();
    EXPECT_TRUE(rows.BeforeFirstRow());
    EXPECT_FALSE(rows.AfterLastRow());
    EXPECT_THROW(rows.Text("Relative_Name"), DatabaseError);

    RowSet again = db.Query("SELECT Relative_Name FROM Relatives WHERE Id = 2");
    EXPECT_EQ(again.Text("Relative_Name"), "Renamed");
    EXPECT_THROW(again.Text("NoSuchColumn"), DatabaseError);
}

TEST_F(DatabaseTest, RowSetFindsTheLastColumnOfANameWhateverItsCase) {
    Database db(MakeDatabase("names.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    const RowSet row = db.Query(
        "SELECT 1 AS Id, 2 AS id_Name, 3 AS \"Größe\", 4 AS \"Ärger\", 5 AS ID, 6 AS Side");
    // The value of the column found; 0 for none.
    const struct {
        const char* name;
        qint64 value;
    } cases[] = {{"Id", 5},     {"iD", 5},     {"ID_NAME", 2}, {"Id_Nam", 0},
                 {"GRÖSSE", 0}, {"GRÖßE", 3}, {"ärger", 4},   {"SIDE", 6},
                 {"Sides", 0},  {"", 0}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(row.HasColumn(name), c.value != 0) << c.name;
        if (c.value != 0) {
            EXPECT_EQ(row.Integer(name), c.value) << c.name;
        }
    }
}

TEST_F(DatabaseTest, SaveRowRefusesColumnsOutsideTheSchema) {
    Database db(MakeDatabase("vocab.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("ALTER TABLE Relatives ADD COLUMN Extra TEXT");
    RowSet rows = db.Query("SELECT Id, Extra FROM Relatives");
    rows.SetValue("Extra", "x");
    EXPECT_THROW(rows.SaveRow("Relatives"), DatabaseError);
    EXPECT_THROW(db.InsertRow("Relatives", {"Extra"}, {"x"}), DatabaseError);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    Database db(MakeDatabase("txn.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    {
        Transaction transaction(db);
        db.Execute("DELETE FROM Relatives");
    }
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Relatives").Integer("n"), 1);
    {
        Transaction transaction(db);
        db.Execute("DELETE FROM Relatives");
        transaction.Commit();
    }
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Relatives").Integer("n"), 0);
}

TEST_F(DatabaseTest, InnerTransactionIsASavepointOfTheOuterOne) {
    Database db(MakeDatabase("nested.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    {
        Transaction outer(db);
        db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('kept')");
        {
            Transaction inner(db);
            db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('dropped')");
        }
        {
            Transaction inner(db);
            db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('inner kept')");
            inner.Commit();
        }
        outer.Commit();
    }
    RowSet rows = db.Query("SELECT Relative_Name FROM Relatives ORDER BY Id");
    QStringList names;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) names.append(rows.Text("Relative_Name"));
    EXPECT_EQ(names, QStringList({"Zebediah Quackenbush", "kept", "inner kept"}));
}

TEST_F(DatabaseTest, FailedStatementThrowsWithTheEnginesMessage) {
    Database db(MakeDatabase("err.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    try {
        db.Execute("SELECT * FROM NoSuchTable");
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.Message().contains("no such table")) << error.Message().toStdString();
    }
}

TEST_F(DatabaseTest, StatementIsReusedWithNewBindings) {
    Database db(MakeDatabase("reuse.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    Statement insert(db, "INSERT INTO Relatives (Relative_Name, Status) VALUES (?, ?)");
    for (int i = 0; i < 100; ++i) insert.Execute({QString("R%1").arg(i), i});
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Relatives").Integer("n"), 101);
    EXPECT_EQ(db.Query("SELECT Status FROM Relatives WHERE Relative_Name = 'R42'").Integer("Status"),
              42);
}

// Every connection folds case for any alphabet in SQL exactly as the program
// does; null stays null, so a folded column that is null matches nothing.
TEST_F(DatabaseTest, CaseFoldInSqlFoldsEveryAlphabetAsTheProgramDoes) {
    Database db(MakeDatabase("fold.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    const struct {
        const char* upper;
        const char* lower;
    } pairs[] = {{"ÅSA ÖBERG", "åsa öberg"}, {"ØRSTED", "ørsted"}, {"ÉLODIE", "élodie"},
                 {"NÚÑEZ", "núñez"},         {"STRAUẞ", "strauß"}, {"ŁUCJA", "łucja"},
                 {"SMITH", "smith"}};
    Statement fold(db, "SELECT CaseFold(?), CaseFold(?) = CaseFold(?)");
    for (const auto& pair : pairs) {
        const QString upper = QString::fromUtf8(pair.upper);
        const QString lower = QString::fromUtf8(pair.lower);
        fold.Reset();
        fold.Bind({upper, upper, lower});
        ASSERT_TRUE(fold.Step());
        EXPECT_EQ(fold.Text(0), Globals::CaseFold(upper)) << pair.upper;
        EXPECT_EQ(fold.Text(0), Globals::CaseFold(lower)) << pair.upper;
        EXPECT_EQ(fold.Integer(1), 1) << pair.upper;
    }
    EXPECT_EQ(db.Query("SELECT typeof(CaseFold(NULL)) AS t").Text("t"), "null");
    EXPECT_EQ(db.Query("SELECT CaseFold(12) AS t").Text("t"), "12");
}

// Typed binds store what the variant binds store: the same type and value
// for every kind of value, an empty or null text as empty text.
TEST_F(DatabaseTest, TypedBindsStoreWhatVariantBindsStore) {
    Database db(MakeDatabase("typed.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Kinds (Id INTEGER PRIMARY KEY, Way TEXT, V)");
    Statement variant(db, "INSERT INTO Kinds (Way, V) VALUES ('variant', ?)");
    Statement typed(db, "INSERT INTO Kinds (Way, V) VALUES ('typed', ?)");
    const auto storeVariant = [&](const QVariant& value) {
        variant.Execute({value});
        variant.Reset();
        typed.Run(value);
    };
    const auto store = [&](const auto& value) {
        variant.Execute({QVariant::fromValue(value)});
        variant.Reset();
        typed.Run(value);
    };
    store(qint64(-9007199254740993));
    store(int(7));
    store(true);
    store(2.5);
    store(20.0);
    store(QString("Zo\u00eb \u00d8rsted \U0001F600"));
    store(QString(""));
    store(QString());
    storeVariant(QVariant());
    storeVariant(QVariant(42));
    RowSet rows = db.Query(
        "SELECT a.V AS a, typeof(a.V) AS ta, b.V AS b, typeof(b.V) AS tb FROM Kinds a JOIN Kinds b "
        "ON b.Id = a.Id + 1 WHERE a.Way = 'variant' AND b.Way = 'typed' ORDER BY a.Id");
    ASSERT_EQ(rows.RowCount(), 10);
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        EXPECT_EQ(rows.Text("ta"), rows.Text("tb")) << rows.Text("a").toStdString();
        EXPECT_EQ(rows.Value("a"), rows.Value("b")) << rows.Text("ta").toStdString();
    }
    EXPECT_EQ(db.Query("SELECT typeof(V) AS t FROM Kinds WHERE Id = 14").Text("t"), "text");
}

// A text cut inside a surrogate pair keeps its other characters; the lone half
// is stored as the replacement character, however the text is bound.
TEST_F(DatabaseTest, ALoneSurrogateIsStoredAsTheReplacementCharacter) {
    Database db(MakeDatabase("surrogate.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Texts (Id INTEGER PRIMARY KEY, V TEXT)");
    Statement typed(db, "INSERT INTO Texts (V) VALUES (?)");
    const struct {
        QString text;
        QString stored;
    } cases[] = {
        {QString("Ann") + QChar(0xD83D), QString("Ann\uFFFD")},
        {QChar(0xDE00) + QString("Lee"), QString("\uFFFDLee")},
        {QString("a") + QChar(0xD800) + QChar(0xD800) + "b", QString("a\uFFFD\uFFFDb")},
        {QString("\U0001F600 ") + QChar(0xDC00), QString("\U0001F600 \uFFFD")},
    };
    for (const auto& c : cases) {
        db.Execute("DELETE FROM Texts");
        db.Execute("INSERT INTO Texts (V) VALUES (?)", {c.text});
        typed.Run(c.text);
        RowSet rows = db.Query("SELECT V FROM Texts ORDER BY Id");
        ASSERT_EQ(rows.RowCount(), 2);
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            EXPECT_EQ(rows.Value(0).toString(), c.stored) << c.stored.toStdString();
    }
}

// The texts of one statement are kept per parameter between rows: each row
// keeps its own, longer or shorter than the one before.
TEST_F(DatabaseTest, TypedTextsOfEveryRowStayTheirOwn) {
    Database db(MakeDatabase("texts.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    Statement insert(db, "INSERT INTO Relatives (Relative_Name, Status) VALUES (?, ?)");
    const QStringList names = {"a long name of someone", "Bo", "", "\u00e9\u00e9", "Ann Lee"};
    for (qsizetype i = 0; i < names.size(); ++i) insert.Run(names.at(i), i);
    RowSet rows = db.Query("SELECT Relative_Name, Status FROM Relatives WHERE Id > 1 ORDER BY Id");
    QStringList stored;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) stored.append(rows.Text("Relative_Name"));
    EXPECT_EQ(stored, names);
}

// A failed or miscounted run, and a query read only to its first row, leave
// the statement reset: it binds and runs again.
TEST_F(DatabaseTest, TypedRunsLeaveTheStatementResetAfterAFailure) {
    Database db(MakeDatabase("failing.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Strict (Id INTEGER PRIMARY KEY, V TEXT NOT NULL)");
    Statement insert(db, "INSERT INTO Strict (V) VALUES (?)");
    Statement first(db, "SELECT Id FROM Relatives UNION ALL SELECT Id FROM Strict ORDER BY 1");
    Transaction work(db);
    EXPECT_THROW(insert.Run(QVariant()), DatabaseError);
    EXPECT_THROW(insert.Run(QString("a"), 2), DatabaseError);
    EXPECT_THROW(insert.Run(), DatabaseError);
    insert.Run(QString("b"));
    insert.Run(QString("c"));
    EXPECT_EQ(first.FirstInteger(), 1);  // more rows remain unread
    EXPECT_NO_THROW(work.Commit());
    EXPECT_EQ(db.Query("SELECT group_concat(V) AS v FROM Strict").Text("v"), "b,c");

    Statement read(db, "SELECT Status FROM Relatives WHERE Relative_Name = ?");
    EXPECT_EQ(read.FirstInteger(QString("Zebediah Quackenbush")), 3);
    EXPECT_EQ(read.FirstInteger(QString("nobody")), std::nullopt);
    db.Execute("UPDATE Relatives SET Status = NULL");
    EXPECT_EQ(read.FirstInteger(QString("Zebediah Quackenbush")), std::nullopt);
}

}  // namespace

// A pending check runs before the first statement that writes the file, and
// not for one that writes only the temporary schema or starts a transaction.
TEST_F(DatabaseTest, APendingCheckWaitsForAWriteToTheFile) {
    Database db(MakeDatabase("pending.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT)");
    db.Execute("CREATE TEMP TABLE Picked (Id INTEGER PRIMARY KEY)");
    const struct {
        const char* sql;
        bool checks;
    } cases[] = {
        {"CREATE TEMP TABLE Other (Id INTEGER PRIMARY KEY)", false},
        {"INSERT INTO temp.Picked (Id) SELECT Id FROM People", false},
        {"DELETE FROM temp.Picked", false},
        {"CREATE TEMP TRIGGER Watch AFTER INSERT ON main.People BEGIN SELECT 1; END", false},
        {"BEGIN IMMEDIATE", false},
        {"SAVEPOINT inner_work", false},
        {"SELECT count(*) FROM People", false},
        {"INSERT INTO People (Name) VALUES ('Ann')", true},
        {"UPDATE People SET Name = 'Lee'", true},
        {"DELETE FROM People", true},
        {"CREATE TABLE Places (Id INTEGER)", true},
        {"CREATE INDEX NameIndex ON People (Name)", true},
        {"ALTER TABLE People ADD COLUMN Born TEXT", true},
        {"DROP TABLE People", true},
    };
    for (const auto& c : cases) {
        int checks = 0;
        db.CheckBeforeFirstWrite([&checks] { ++checks; });
        Statement statement(db, c.sql);
        EXPECT_EQ(checks, c.checks ? 1 : 0) << c.sql;
        db.CheckBeforeFirstWrite(nullptr);
    }
}

// A check that throws refuses the write, which then changes nothing.
TEST_F(DatabaseTest, AFailedCheckRefusesTheWrite) {
    Database db(MakeDatabase("refused.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT)");
    db.CheckBeforeFirstWrite([] { throw DatabaseError(SQLITE_CORRUPT, "The file is damaged."); });
    EXPECT_THROW(db.Execute("INSERT INTO People (Name) VALUES ('Ann')"), DatabaseError);
    EXPECT_EQ(db.Query("SELECT count(*) FROM People").Value(0).toInt(), 0);
}
