/*
 * Exercises an encrypted SQLite wrapper against real files in a temporary directory. The fixture's
 * MakeDatabase writes a file holding one known row and closes it; a test then opens that file with
 * Connect and works through Execute, Query, Statement or Transaction, reading results back through
 * a RowSet. Many expected counts and Ids include that first row. The tests cover keys and file
 * handling, binding, cursor movement, rollback, the reuse of kept statements, the SQL functions
 * CaseFold and NameKey, and checks that can refuse a write. Where two ways must agree, such as
 * typed and variant binds or SQL and program folding, both are run and compared.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "common/TextHelpers.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace {

// Reads the whole file into memory and hashes it, so that two states of a file can be compared. A
// file that cannot be opened gives an empty array instead of a hash.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// GoogleTest builds a new fixture object for each test, so each gets a directory of its own and
// file names may repeat between tests, as a.sqlite and nested.sqlite do.
class DatabaseTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }

    // A small encrypted database with one table and one row.
    QString MakeDatabase(const QString& name, const QByteArray& key) {
        // Local on purpose: the connection ends when the function returns, so the caller gets only
        // a path and has to open the file itself with the key.
        Database db(PathOf(name));
        db.Create(key);
        db.Execute("create table if not exists Relatives (Id INTEGER, Relative_Name TEXT, "
                   "Status INTEGER, PRIMARY KEY (Id));");
        // This row gets Id 1 and Status 3. Later tests rely on both, and on the count starting at
        // one, so a change here shifts their expected numbers.
        db.Execute("INSERT INTO Relatives (Relative_Name, Status) VALUES (?, ?)",
                   {"Zebediah Quackenbush", 3});
        return PathOf(name);
    }

    // Deletes the directory and its files when the fixture is destroyed, which happens after the
    // test body's own Database objects have gone out of scope.
    QTemporaryDir dir;
};

TEST_F(DatabaseTest, WrongKeyOrNotADatabaseGivesFalseAndLeavesTheFileAlone) {
    const QString encrypted = MakeDatabase("a.sqlite", "right-key");
    const QString text = PathOf("notes.sqlite");
    {
        // The inner scope closes the file, which flushes the 41-byte line written 100 times (4100
        // bytes) before the first hash is taken.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("This is not a database, just some notes.\n").repeated(100));
    }
    for (const QString& path : {encrypted, text}) {
        // Hashed before the attempt, so that a header, page or journal change written by a failed
        // Connect would show as a different hash.
        const QByteArray before = FileHash(path);
        Database db(path);
        EXPECT_FALSE(db.Connect("wrong-key")) << path.toStdString();
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(FileHash(path), before) << path.toStdString();
    }
    // The right key still opens the file, so the refusal above came from the key and the failed
    // attempt did no damage.
    Database db(encrypted);
    EXPECT_TRUE(db.Connect("right-key"));
}

// SQLite's plain open call creates a file that is missing. Connect has to report false instead and
// leave nothing on disk, so a mistyped path does not turn into a new empty database.
TEST_F(DatabaseTest, ConnectDoesNotCreateAMissingFile) {
    Database db(PathOf("missing.sqlite"));
    EXPECT_FALSE(db.Connect("key"));
    EXPECT_FALSE(QFile::exists(PathOf("missing.sqlite")));
}

TEST_F(DatabaseTest, ANameWithANulNeverReachesTheEngine) {
    const QString existing = MakeDatabase("a.sqlite", "key");
    // Read as a C string, the first path would end at "new" and the second at the existing
    // a.sqlite, whose key is the one used here. Without a check for the NUL, Connect would open
    // the second and Create would make the first.
    for (const QString& path : {PathOf("new") + QChar(0) + ".sqlite", existing + QChar(0) + "x"}) {
        Database db(path);
        EXPECT_FALSE(db.Connect("key"));
        EXPECT_THROW(db.Create("key"), DatabaseError);
    }
    // Looks for the shortened name, the file that would appear if the path had been cut at the
    // NUL.
    EXPECT_FALSE(QFile::exists(PathOf("new")));
}

TEST_F(DatabaseTest, FileOnDiskHoldsNoPlaintext) {
    const QString path = MakeDatabase("secret.sqlite", "right-key");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_GT(bytes.size(), 0);
    // Three kinds of plaintext are searched for: a stored value, the text that starts an
    // unencrypted SQLite 3 file, and a column name from the schema.
    EXPECT_FALSE(bytes.contains("Quackenbush"));
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Relative_Name"));
}

TEST_F(DatabaseTest, ValuesAreBoundNeverSpliced) {
    Database db(MakeDatabase("bound.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    // Spliced into the INSERT between quotes, this text would close the string and drop the table.
    // Bound, it is plain data, so it comes back unchanged and Relatives still exists.
    const QString hostile = "O'Brien'); DROP TABLE Relatives; --";
    db.Execute("INSERT INTO Relatives (Relative_Name) VALUES (?)", {hostile});
    RowSet rows = db.Query("SELECT Relative_Name FROM Relatives WHERE Relative_Name = ?", {hostile});
    // A new RowSet stands on its first row, so being after the last row at once means the query
    // found nothing. ASSERT stops the test before Text would read a row that is not there.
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
    // The cursor starts on the row with Id 1; this step brings it to the inserted row, Id 2, which
    // is the one edited and saved below.
    rows.MoveToNextRow();
    EXPECT_EQ(rows.Integer("Status"), 12);  // text read as its leading whole number
    rows.SetValue("Relative_Name", "Renamed");
    rows.SaveRow("Relatives");
    // The edit is visible in the row set itself after saving, with no new query.
    EXPECT_EQ(rows.Text("Relative_Name"), "Renamed");
    rows.MoveToNextRow();
    EXPECT_TRUE(rows.AfterLastRow());
    // Past the end there is no current row, and reading throws instead of giving an empty text.
    EXPECT_THROW(rows.Text("Relative_Name"), DatabaseError);
    // The cursor goes both ways and tells when it stands before the first row.
    rows.MoveToLastRow();
    EXPECT_EQ(rows.Text("Relative_Name"), "Renamed");
    // With two rows, the first step back from the last lands on row 1, still a valid row; the
    // second leaves the set at the front. The two end states are distinct, so AfterLastRow stays
    // false there.
    rows.MoveToPreviousRow();
    EXPECT_FALSE(rows.BeforeFirstRow());
    rows.MoveToPreviousRow();
    EXPECT_TRUE(rows.BeforeFirstRow());
    EXPECT_FALSE(rows.AfterLastRow());
    EXPECT_THROW(rows.Text("Relative_Name"), DatabaseError);

    // A fresh query shows that the edit reached the database and not just the copy held by the
    // first row set.
    RowSet again = db.Query("SELECT Relative_Name FROM Relatives WHERE Id = 2");
    EXPECT_EQ(again.Text("Relative_Name"), "Renamed");
    EXPECT_THROW(again.Text("NoSuchColumn"), DatabaseError);
}

TEST_F(DatabaseTest, RowSetFindsTheLastColumnOfANameWhateverItsCase) {
    Database db(MakeDatabase("names.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    // Id and ID are the same name when case is ignored, and the later column wins: both spellings
    // give 5, not 1. The names id_Name and Side contain the same letters but must not be taken for
    // it.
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
        // Zero can stand for "not found" because the query selects only the values 1 to 6.
        EXPECT_EQ(row.HasColumn(name), c.value != 0) << c.name;
        if (c.value != 0) {
            EXPECT_EQ(row.Integer(name), c.value) << c.name;
        }
    }
}

TEST_F(DatabaseTest, SaveRowRefusesColumnsOutsideTheSchema) {
    Database db(MakeDatabase("vocab.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    // The column really exists in the file, so the engine would accept it. The two throws below
    // therefore come from the wrapper's own knowledge of which columns a table may have.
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
        // Leaving the scope without Commit makes the destructor roll back, so the deleted row is
        // there again for the count of 1. The second block differs only in calling Commit, and its
        // count is 0.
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

// An interrupt or a full disk makes the engine roll the whole transaction
// back at once; the work's later statements must not be stored one by one.
TEST_F(DatabaseTest, AfterTheEngineRolledBackNothingMoreOfTheWorkIsStored) {
    Database db(MakeDatabase("lost.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    {
        Transaction outer(db);
        db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('first')");
        // From here the connection is outside any transaction although outer still exists. SQLite
        // would then commit each further statement by itself, so the insert of 'later' has to be
        // refused.
        db.Execute("ROLLBACK");  // as the engine does itself after an interrupt
        EXPECT_THROW(db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('later')"),
                     DatabaseError);
        // A nested transaction must not start either: with the outer work gone, it would begin and
        // commit on its own.
        EXPECT_THROW(Transaction inner(db), DatabaseError);
        EXPECT_THROW(outer.Commit(), DatabaseError);
    }
    // Only the fixture's row is left: 'first' went with the rollback and 'later' was never run.
    // The query also shows that the connection can be used again once outer has ended.
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Relatives").Integer("n"), 1);
}

TEST_F(DatabaseTest, InnerTransactionIsASavepointOfTheOuterOne) {
    Database db(MakeDatabase("nested.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    {
        Transaction outer(db);
        db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('kept')");
        {
            // Destroyed without Commit, this one undoes just its own insert; 'kept' was made
            // before it and stays.
            Transaction inner(db);
            db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('dropped')");
        }
        {
            Transaction inner(db);
            db.Execute("INSERT INTO Relatives (Relative_Name) VALUES ('inner kept')");
            // Committing the inner one does not make its row final. It lasts because outer commits
            // too.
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
    // A try block is used instead of EXPECT_THROW so that the message can be examined. FAIL is
    // reached only if Execute returns, and it ends the test.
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
    // Each call binds a new pair to the same prepared statement. With i = 42 it stores 'R42' and
    // 42, the row looked up below; the 100 rows and the fixture's one make 101.
    for (int i = 0; i < 100; ++i) insert.Execute({QString("R%1").arg(i), i});
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Relatives").Integer("n"), 101);
    EXPECT_EQ(db.Query("SELECT Status FROM Relatives WHERE Relative_Name = 'R42'").Integer("Status"),
              42);
}

// Execute and Query keep their statements: each use sees the rows and the
// schema as they are then, and the counting trace sees every run.
TEST_F(DatabaseTest, KeptStatementsSeeEachUseAfresh) {
    Database db(MakeDatabase("kept.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, V TEXT)");
    int runs = 0;
    // SQLite calls the trace as a statement starts to run, with the address of runs as its
    // context. The lambda captures nothing because it has to convert to a plain C function
    // pointer.
    sqlite3_trace_v2(
        db.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void*) {
            ++*static_cast<int*>(count);
            return 0;
        }, &runs);
    const QString insert = "INSERT INTO Notes (V) VALUES (?)";
    const QString read = "SELECT * FROM Notes ORDER BY Id";
    for (const QVariant& v : QVariantList{"O'Brien", "Ærø", QVariant()}) db.Execute(insert, {v});
    // One count per Execute: running from a kept statement must not hide a run from the trace.
    EXPECT_EQ(runs, 3);
    RowSet rows = db.Query(read);
    EXPECT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(rows.Text("V"), "O'Brien");
    rows.MoveToNextRow();
    EXPECT_EQ(rows.Text("V"), "Ærø");
    rows.MoveToNextRow();
    EXPECT_TRUE(rows.Value("V").isNull());

    db.Execute("ALTER TABLE Notes ADD COLUMN W TEXT DEFAULT 'w'");
    // The star in the kept query was worked out when Notes had two columns. After the ALTER the
    // same text has to give three, with the default filled in for rows that were there before.
    const RowSet altered = db.Query(read);
    EXPECT_EQ(altered.ColumnCount(), 3);
    EXPECT_EQ(altered.Text("W"), "w");
    db.Execute("DROP TABLE Notes");
    EXPECT_THROW(db.Query(read), DatabaseError);
    // The same table name returns with other columns. The kept read must now yield Id and Other,
    // while the kept insert must fail because column V no longer exists.
    db.Execute("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Other INTEGER)");
    db.Execute("INSERT INTO Notes (Other) VALUES (7)");
    const RowSet created = db.Query(read);
    EXPECT_EQ(created.ColumnCount(), 2);
    EXPECT_EQ(created.Integer("Other"), 7);
    EXPECT_THROW(db.Execute(insert, {"x"}), DatabaseError);
    // Taken off before runs goes out of scope. The Database was declared earlier and so outlives
    // it, and a statement run while closing would otherwise write through a dangling pointer.
    sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
}

// A use of the same SQL while it runs (here from an SQL function called by its
// own rows) gets a statement of its own.
TEST_F(DatabaseTest, ANestedUseOfTheSameSqlRunsItsOwnStatement) {
    Database db(MakeDatabase("nested.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Nums (Id INTEGER PRIMARY KEY)");
    for (int i = 0; i < 3; ++i) db.Execute("INSERT INTO Nums DEFAULT VALUES");
    // Shared between the test and the SQL function through SQLite's user data pointer. The depth
    // lets only the outermost call query again; without it the function would recurse without end.
    struct Nesting {
        Database* db;
        int depth = 0;
    } nesting{&db};
    // Static so that the captureless callback below can use it. Both levels must run the very same
    // text, or the nested query would not compete for the kept statement.
    static const QString sql = "SELECT Id, Nested(Id) AS n FROM Nums ORDER BY Id";
    db.RegisterFunction("Nested", [&nesting](sqlite3* handle) {
        return sqlite3_create_function_v2(
            handle, "Nested", 1, SQLITE_UTF8, &nesting,
            [](sqlite3_context* context, int, sqlite3_value** values) {
                auto* n = static_cast<Nesting*>(sqlite3_user_data(context));
                qint64 result = sqlite3_value_int64(values[0]);
                // For the outer row with Id 1, the nested query sees depth 1, where the function
                // returns the Id itself, so its rows sum to 1 + 2 + 3 = 6 and the result is 100 *
                // 1 + 6 = 106. Depth is back at 0 before the next outer row.
                if (n->depth == 0) {
                    ++n->depth;
                    RowSet rows = n->db->Query(sql);
                    --n->depth;
                    qint64 sum = 0;
                    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) sum += rows.Integer("n");
                    result = 100 * result + sum;
                }
                sqlite3_result_int64(context, result);
            },
            nullptr, nullptr, nullptr);
    });
    // The second round starts with whatever the first left behind, so it shows that nesting did
    // not spoil the kept statement.
    for (int round = 0; round < 2; ++round) {
        RowSet rows = db.Query(sql);
        QList<qint64> sums;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) sums.append(rows.Integer("n"));
        EXPECT_EQ(sums, (QList<qint64>{106, 206, 306})) << round;
    }
}

// A statement that fails on a later row is left ready for the next use.
TEST_F(DatabaseTest, AKeptStatementThatFailedMidwayRunsAgain) {
    Database db(MakeDatabase("midway.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Nums (Id INTEGER PRIMARY KEY, V INTEGER NOT NULL)");
    const QString insert = "INSERT INTO Nums (V) VALUES (?)";
    db.Execute(insert, {-1});
    // The smallest 64-bit integer has no positive counterpart, so abs() raises an error on it. The
    // row before it is fine, which makes the query fail after it has already produced a row.
    db.Execute(insert, {std::numeric_limits<qint64>::min()});
    const QString read = "SELECT abs(V) AS a FROM Nums ORDER BY Id";
    EXPECT_THROW(db.Query(read), DatabaseError);  // integer overflow on the second row
    // Breaks the NOT NULL rule, so the kept insert has failed once as well before it is used again
    // below.
    EXPECT_THROW(db.Execute(insert, {QVariant()}), DatabaseError);
    db.Execute("DELETE FROM Nums WHERE Id = 2");
    // Row 2 has been deleted, so this one takes Id 2 again and is read after the first: abs(-1) =
    // 1, then 5.
    db.Execute(insert, {5});
    RowSet rows = db.Query(read);
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Integer("a"), 1);
    rows.MoveToNextRow();
    EXPECT_EQ(rows.Integer("a"), 5);
}

// Closing finalizes what is kept; a kept statement still in use when its
// connection closes is finalized, never kept for the connection opened next.
TEST_F(DatabaseTest, KeptStatementsEndWithTheirConnection) {
    Database db(MakeDatabase("closing.sqlite", "k"));
    const QString read = "SELECT Relative_Name FROM Relatives";
    // The second round repeats the whole sequence on a Database that has already been closed and
    // reopened.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(db.Connect("k"));
        EXPECT_EQ(db.Query(read).Text("Relative_Name"), "Zebediah Quackenbush");
        {
            // Takes the kept statement for the same SQL that Query has just used, and holds it on
            // a row so that it is in use when the connection closes.
            Statement running(db, read, Statement::kKept);
            ASSERT_TRUE(running.Step());
            db.Close();
            // The new connection is opened while running is still alive. Its destructor then runs
            // with db connected to something else, and must not hand the old statement over for
            // reuse.
            ASSERT_TRUE(db.Connect("k"));
        }
        EXPECT_EQ(db.Query(read).Text("Relative_Name"), "Zebediah Quackenbush");
        db.Close();
    }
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
    // The first column gives the folded text for comparison with the program's own function; the
    // second lets SQL itself decide whether upper and lower fold to the same text, giving 1 if so.
    Statement fold(db, "SELECT CaseFold(?), CaseFold(?) = CaseFold(?)");
    for (const auto& pair : pairs) {
        const QString upper = QString::fromUtf8(pair.upper);
        const QString lower = QString::fromUtf8(pair.lower);
        // A statement standing on a row does not accept new bindings in SQLite, and the Step of
        // the previous pass left it on one.
        fold.Reset();
        fold.Bind({upper, upper, lower});
        ASSERT_TRUE(fold.Step());
        EXPECT_EQ(fold.Text(0), Globals::CaseFold(upper)) << pair.upper;
        EXPECT_EQ(fold.Text(0), Globals::CaseFold(lower)) << pair.upper;
        EXPECT_EQ(fold.Integer(1), 1) << pair.upper;
    }
    // Asks for typeof because a NULL read as text could look the same as an empty string.
    EXPECT_EQ(db.Query("SELECT typeof(CaseFold(NULL)) AS t").Text("t"), "null");
    EXPECT_EQ(db.Query("SELECT CaseFold(12) AS t").Text("t"), "12");
}

// The name key in SQL is the program's: a name as one import stores it and as
// a filtering import stores it have the same key.
TEST_F(DatabaseTest, NameKeyInSqlIsTheProgramsNameKey) {
    Database db(MakeDatabase("namekey.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    // The two spellings in a pair differ in case and in the characters ' " * and backslash, none
    // of which may affect the key.
    const char* const names[][2] = {{"Patrick O'Neil", "patrick ONeil"},
                                    {"ÅSA O'BRIEN", "åsa obrien"},
                                    {"Robert \"Bob\" Lee*", "ROBERT BOB LEE"},
                                    {"Back\\slash", "backslash"}};
    Statement key(db, "SELECT NameKey(?), NameKey(?) = NameKey(?)");
    for (const auto& pair : names) {
        const QString name = QString::fromUtf8(pair[0]);
        const QString other = QString::fromUtf8(pair[1]);
        key.Reset();
        key.Bind({name, name, other});
        ASSERT_TRUE(key.Step());
        EXPECT_EQ(key.Text(0), Globals::NameKey(name)) << pair[0];
        EXPECT_EQ(key.Text(0), Globals::NameKey(other)) << pair[0];
        EXPECT_EQ(key.Integer(1), 1) << pair[0];
    }
    EXPECT_EQ(db.Query("SELECT typeof(NameKey(NULL)) AS t").Text("t"), "null");
}

// Typed binds store what the variant binds store: the same type and value
// for every kind of value, an empty or null text as empty text.
TEST_F(DatabaseTest, TypedBindsStoreWhatVariantBindsStore) {
    Database db(MakeDatabase("typed.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    // V has no declared type, so SQLite stores a value with the type it was bound with. A TEXT or
    // INTEGER column would convert values and hide a difference between the two ways.
    db.Execute("CREATE TABLE Kinds (Id INTEGER PRIMARY KEY, Way TEXT, V)");
    Statement variant(db, "INSERT INTO Kinds (Way, V) VALUES ('variant', ?)");
    Statement typed(db, "INSERT INTO Kinds (Way, V) VALUES ('typed', ?)");
    // Writes the same value twice in a row, first through a variant and then through the typed
    // call. The pair therefore has neighbouring Ids, odd then even, on which the join below
    // depends.
    const auto storeVariant = [&](const QVariant& value) {
        variant.Execute({value});
        variant.Reset();
        typed.Run(value);
    };
    // Passes the value in its own C++ type, so that Run binds it by that type, while the other
    // statement gets it wrapped in a QVariant.
    const auto store = [&](const auto& value) {
        variant.Execute({QVariant::fromValue(value)});
        variant.Reset();
        typed.Run(value);
    };
    // One beyond 2^53 in size, so a double cannot hold it; a bind that went through a double would
    // store ...992 instead of ...993.
    store(qint64(-9007199254740993));
    store(int(7));
    store(true);
    store(2.5);
    // A whole number held as a double must stay a real and not turn into the integer 20.
    store(20.0);
    store(QString("Zo\u00eb \u00d8rsted \U0001F600"));
    store(QString(""));
    store(QString());
    storeVariant(QVariant());
    storeVariant(QVariant(42));
    // Each variant row is joined to the typed row that follows it, so the ten values stored give
    // ten rows. A further value shifts this count, and one placed before the empty text also
    // shifts Id 14 below.
    RowSet rows = db.Query(
        "SELECT a.V AS a, typeof(a.V) AS ta, b.V AS b, typeof(b.V) AS tb FROM Kinds a JOIN Kinds b "
        "ON b.Id = a.Id + 1 WHERE a.Way = 'variant' AND b.Way = 'typed' ORDER BY a.Id");
    ASSERT_EQ(rows.RowCount(), 10);
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        // Types are compared separately because QVariant can treat an integer and a real of the
        // same size as equal.
        EXPECT_EQ(rows.Text("ta"), rows.Text("tb")) << rows.Text("a").toStdString();
        EXPECT_EQ(rows.Value("a"), rows.Value("b")) << rows.Text("ta").toStdString();
    }
    // The empty text is the seventh value stored, so its rows are 13 and 14, and 14 is the typed
    // one. It must be text and not NULL.
    EXPECT_EQ(db.Query("SELECT typeof(V) AS t FROM Kinds WHERE Id = 14").Text("t"), "text");
}

// A text cut inside a surrogate pair keeps its other characters; the lone half
// is stored as the replacement character, however the text is bound.
TEST_F(DatabaseTest, ALoneSurrogateIsStoredAsTheReplacementCharacter) {
    Database db(MakeDatabase("surrogate.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Texts (Id INTEGER PRIMARY KEY, V TEXT)");
    Statement typed(db, "INSERT INTO Texts (V) VALUES (?)");
    // The cases are a first half at the end, a second half at the start, two first halves in a
    // row, which give two replacements, and a whole pair followed by a lone half, where the emoji
    // must survive.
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
        // Emptied for each case, so that exactly two rows are found: one bound as a variant and
        // one bound by type.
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
    // Lengths go up and down and include an empty text, so leftovers of a longer earlier text, or
    // a buffer too small for a later one, would show in the comparison.
    const QStringList names = {"a long name of someone", "Bo", "", "\u00e9\u00e9", "Ann Lee",
                               "Zo\u00eb Lee", "Al", "\U0001F600 and more after it"};
    for (qsizetype i = 0; i < names.size(); ++i) insert.Run(names.at(i), i);
    // Skips the fixture's row, which has Id 1.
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
    // Three different failures on one statement: NULL in a NOT NULL column, two values for one
    // parameter, and none for one parameter. The next run has to succeed with no Reset from the
    // caller.
    EXPECT_THROW(insert.Run(QVariant()), DatabaseError);
    EXPECT_THROW(insert.Run(QString("a"), 2), DatabaseError);
    EXPECT_THROW(insert.Run(), DatabaseError);
    insert.Run(QString("b"));
    insert.Run(QString("c"));
    // The union gives the Ids 1, 1 and 2. Only the first is read, and the statement must still not
    // stay open across the commit that follows.
    EXPECT_EQ(first.FirstInteger(), 1);  // more rows remain unread
    EXPECT_NO_THROW(work.Commit());
    EXPECT_EQ(db.Query("SELECT group_concat(V) AS v FROM Strict").Text("v"), "b,c");

    Statement read(db, "SELECT Status FROM Relatives WHERE Relative_Name = ?");
    EXPECT_EQ(read.FirstInteger(QString("Zebediah Quackenbush")), 3);
    // No matching row and a NULL in the matching row both give nullopt, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(read.FirstInteger(QString("nobody")), std::nullopt);
    db.Execute("UPDATE Relatives SET Status = NULL");
    EXPECT_EQ(read.FirstInteger(QString("Zebediah Quackenbush")), std::nullopt);
}

}  // namespace

// A pending check runs once a statement has changed a row or the schema of the
// file, not for one that changes nothing, writes only the temporary schema,
// sets the journal or starts a transaction.
TEST_F(DatabaseTest, APendingCheckWaitsForAChangeToTheFile) {
    Database db(MakeDatabase("pending.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT)");
    db.Execute("INSERT INTO People (Name) VALUES ('Ann')");
    db.Execute("CREATE TEMP TABLE Picked (Id INTEGER PRIMARY KEY)");
    // The cases run in order on one database and build on each other. The savepoint lies inside
    // the BEGIN and COMMIT around it, the second CREATE INDEX changes nothing because the first
    // made the index, and DELETE FROM People counts only because rows are still there.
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
        {"RELEASE inner_work", false},
        {"COMMIT", false},
        {"SELECT count(*) FROM People", false},
        {"PRAGMA journal_mode = DELETE", false},
        {"PRAGMA journal_mode = MEMORY", false},
        {"PRAGMA journal_mode = DELETE", false},
        {"PRAGMA synchronous = FULL", false},
        {"UPDATE People SET Name = 'Bo' WHERE Id = 99", false},
        {"DELETE FROM People WHERE Name = 'Nobody'", false},
        {"CREATE TABLE IF NOT EXISTS People (Id INTEGER PRIMARY KEY, Name TEXT)", false},
        {"DROP TABLE IF EXISTS Nothing", false},
        {"INSERT INTO People (Name) VALUES ('Bo')", true},
        {"UPDATE People SET Name = 'Lee'", true},
        {"CREATE TABLE Places (Id INTEGER)", true},
        {"CREATE INDEX NameIndex ON People (Name)", true},
        {"CREATE INDEX IF NOT EXISTS NameIndex ON People (Name)", false},
        {"ALTER TABLE People ADD COLUMN Born TEXT", true},
        {"DELETE FROM People", true},
        {"DROP TABLE People", true},
    };
    for (const auto& c : cases) {
        int checks = 0;
        // A new check is set for each case, so one that ran earlier cannot affect the count here.
        db.CheckBeforeFirstWrite([&checks] { ++checks; });
        db.Execute(c.sql);
        EXPECT_EQ(checks, c.checks ? 1 : 0) << c.sql;
        // Clears a check that did not run. It refers to this pass's local counter and must not be
        // called once that is gone.
        db.CheckBeforeFirstWrite(nullptr);
    }
}

// A refused change inside a caller's transaction is undone; what the
// transaction did before stays for its caller to keep or roll back.
TEST_F(DatabaseTest, ARefusedChangeInsideATransactionIsUndone) {
    Database db(MakeDatabase("refusedinside.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT)");
    db.CheckBeforeFirstWrite([] { throw RefusedWrite(); });
    db.Execute("BEGIN");
    // People is empty, so this changes no row and the check stays pending. The INSERT is the first
    // real change and is the one refused.
    db.Execute("UPDATE People SET Name = 'Lee'");
    EXPECT_THROW(db.Execute("INSERT INTO People (Name) VALUES ('Ann')"), RefusedWrite);
    // The refusal takes back only the statement; the caller's transaction is still open, and the
    // COMMIT below has something to end.
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(db.Query("SELECT count(*) FROM People").Value(0).toInt(), 0);
    db.Execute("COMMIT");
}

// A statement kept from before a check was set is checked like a new one.
TEST_F(DatabaseTest, AStatementKeptBeforeACheckIsChecked) {
    Database db(MakeDatabase("keptcheck.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    const QString insert = "INSERT INTO Relatives (Relative_Name) VALUES (?)";
    // Run before a check exists, so that the statement is already kept when the first check is
    // set.
    db.Execute(insert, {"Ann"});
    int checks = 0;
    db.CheckBeforeFirstWrite([&checks] { ++checks; });
    db.Execute(insert, {"Bo"});
    db.Execute(insert, {"Cy"});
    // A check is used up by the first write that passes it: 'Bo' sets it off and 'Cy' does not.
    EXPECT_EQ(checks, 1);
    db.CheckBeforeFirstWrite([] { throw DatabaseError(SQLITE_CORRUPT, "The file is damaged."); });
    EXPECT_THROW(db.Execute(insert, {"Di"}), DatabaseError);
    // The fixture's row with Ann, Bo and Cy makes four; the refused 'Di' is not among them.
    EXPECT_EQ(db.Query("SELECT count(*) FROM Relatives").Value(0).toInt(), 4);
}

// A check that throws refuses the write, which then changes nothing.
TEST_F(DatabaseTest, AFailedCheckRefusesTheWrite) {
    Database db(MakeDatabase("refused.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT)");
    db.CheckBeforeFirstWrite([] { throw DatabaseError(SQLITE_CORRUPT, "The file is damaged."); });
    // Here no caller's transaction is open, so the refused insert has to be undone by itself and
    // must not be committed.
    EXPECT_THROW(db.Execute("INSERT INTO People (Name) VALUES ('Ann')"), DatabaseError);
    EXPECT_EQ(db.Query("SELECT count(*) FROM People").Value(0).toInt(), 0);
}

TEST_F(DatabaseTest, ALockedRowReadsAsTheStatementReadsAndOnlyUnderTheLock) {
    Database db(MakeDatabase("locked.sqlite", "k"));
    ASSERT_TRUE(db.Connect("k"));
    db.Execute("CREATE TABLE Kinds (Id INTEGER PRIMARY KEY, V)");
    // One value for each storage class, plus an empty text and a text starting with digits, which
    // can also be read as a number.
    for (const QVariant& value : {QVariant(), QVariant(qint64(-9007199254740993)), QVariant(2.5),
                                  QVariant(QString("12 Zo\u00eb \U0001F600")),
                                  QVariant(QString("")), QVariant(QByteArray("\x01\x02", 2))})
        db.Execute("INSERT INTO Kinds (V) VALUES (?)", {value});
    Statement rows(db, "SELECT V FROM Kinds ORDER BY Id");
    ASSERT_TRUE(rows.Step());
    // The statement does stand on a row, so the throw is due to the mutex not being held.
    EXPECT_THROW(rows.Row(), DatabaseError);
    rows.Reset();
    // Held to the end of the test, because each LockedRow is valid to use only under it. Declared
    // after rows, it is released before that statement is destroyed.
    std::lock_guard lock(db.Mutex());
    int read = 0;
    while (rows.Step()) {
        // Labels a failure with the index of the row, and also counts the rows for the check after
        // the loop.
        SCOPED_TRACE(read++);
        const Statement::LockedRow row = rows.Row();
        EXPECT_EQ(row.IsNull(0), rows.IsNull(0));
        EXPECT_EQ(row.Integer(0), rows.Integer(0));
        EXPECT_EQ(row.Double(0), rows.Double(0));
        EXPECT_EQ(row.Text(0), rows.Text(0));
        // Compared separately because a null QString and an empty one are equal to ==.
        EXPECT_EQ(row.Text(0).isNull(), rows.Text(0).isNull());
        EXPECT_EQ(row.Value(0), rows.Value(0));
    }
    // Makes sure that the loop really compared all six values and did not end early.
    EXPECT_EQ(read, 6);
}
