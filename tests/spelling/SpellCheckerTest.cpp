/*
 * Checks spelling from three sides: the checker with its personal word list, the search for a
 * dictionary on disk, and the splitting of text into words. The checker asks a dictionary and adds
 * the words of a list file, which it reads when it is created and extends when a word is added.
 * The tests put damaged, foreign or unreadable files in its way and demand that it keeps working
 * and that the user's list survives byte for byte. Without a dictionary, checking is off and any
 * word passes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellWords.h"
#include "support/QtPrinters.h"

namespace {

// Gives null when the system has no usable dictionary; SetUp turns that into a clear failure.
std::unique_ptr<SpellDictionary> EnglishDictionary() {
    return SpellDictionary::Find(SpellDictionary::SystemFolders(), "en_US");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves just this helper, so the test itself would go on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing file and an empty one look the same here, which is why tests check for existence
    // separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SpellCheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // dictionary without asking.
        ASSERT_TRUE(EnglishDictionary()) << "the en_US dictionary (hunspell-en-us) is missing";
    }
    QString ListPath() const { return m_folder.filePath("TSKWords.txt"); }
    // Each call reads the list file anew, so a second checker on the same path shows what a
    // restart of the program would find.
    std::unique_ptr<SpellChecker> Checker() const {
        return std::make_unique<SpellChecker>(EnglishDictionary(), ListPath());
    }

    // Each test has a folder of its own, and the list file does not exist until something writes
    // it.
    QTemporaryDir m_folder;
};

}  // namespace

TEST_F(SpellCheckerTest, JudgesWordsAndSuggestsTheRightOne) {
    const auto checker = Checker();
    ASSERT_TRUE(checker->IsOn());
    // "don't" is tried with the straight and the curly apostrophe, as both occur in typed text.
    for (const char* word : {"genealogy", "ancestor", "cousin", "don't", "don’t", "Married"})
        EXPECT_TRUE(checker->IsRight(word)) << word;
    const struct {
        const char* wrong;
        const char* right;
    } cases[] = {{"geneology", "genealogy"},
                 {"ancester", "ancestor"},
                 {"cousn", "cousin"},
                 {"recieve", "receive"},
                 {"marraige", "marriage"}};
    for (const auto& [wrong, right] : cases) {
        EXPECT_FALSE(checker->IsRight(wrong)) << wrong;
        const QStringList suggestions = checker->Suggestions(wrong);
        EXPECT_TRUE(suggestions.contains(right)) << wrong << ": " << qPrintable(suggestions.join(", "));
        EXPECT_LE(suggestions.size(), SpellChecker::kMostSuggestions);
    }
}

TEST_F(SpellCheckerTest, AnAddedWordIsRightAtOnceAndAfterARestart) {
    {
        const auto checker = Checker();
        EXPECT_FALSE(checker->IsRight("Kwiatkowsky"));
        QStringList accepted;
        QObject::connect(checker.get(), &SpellChecker::WordAccepted,
                         [&](const QString& word) { accepted.append(word); });
        EXPECT_TRUE(checker->AddToDictionary("Kwiatkowsky"));
        EXPECT_TRUE(checker->IsRight("Kwiatkowsky"));
        // The signal must have come exactly once for the one word added so far.
        EXPECT_EQ(accepted, QStringList{"Kwiatkowsky"});
        EXPECT_TRUE(checker->AddToDictionary("żółwik"));
    }
    // The list is plain UTF-8 with one word and a line break per entry, in the order of adding.
    EXPECT_EQ(ReadBytes(ListPath()), QString("Kwiatkowsky\nżółwik\n").toUtf8());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(ListPath()).constData(), &info), 0);
    // The list may contain family names, so just its owner may read and write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto restarted = Checker();
    EXPECT_TRUE(restarted->IsRight("Kwiatkowsky"));
    EXPECT_TRUE(restarted->IsRight("żółwik"));
    EXPECT_TRUE(restarted->IsRight("Żółwik")) << "a word in small letters may start a sentence";
    EXPECT_FALSE(restarted->IsRight("Kwiatkowskyy"));
}

TEST_F(SpellCheckerTest, IgnoreAllLastsUntilTheEnd) {
    {
        const auto checker = Checker();
        checker->IgnoreAll("Wojciechowa");
        EXPECT_TRUE(checker->IsRight("Wojciechowa"));
    }
    // Ignoring a word must not touch the disk at all, not even by creating an empty list.
    EXPECT_FALSE(QFile::exists(ListPath()));
    EXPECT_FALSE(Checker()->IsRight("Wojciechowa"));
}

TEST_F(SpellCheckerTest, BadWordListsKeepCheckingAndLoseNothing) {
    const QByteArray longWord(10000, 'q');
    // In turn: an empty list, a line far too long, bytes that are not valid UTF-8 with a Windows
    // line end, and a zero byte with no final line break. The last one needs its length of 24 (5 +
    // 1 + 6 + 1 + 11), because a plain C string would end at the zero.
    const QByteArray cases[] = {
        "",
        longWord + "\nKwiatkowsky\n",
        "Kwiat\xff\xfekowsky\nKwiatkowsky\r\n",
        QByteArray("Kwiat\0kowsky\nKwiatkowsky", 24),
    };
    for (const QByteArray& contents : cases) {
        WriteBytes(ListPath(), contents);
        const auto checker = Checker();
        EXPECT_TRUE(checker->IsRight("genealogy"));
        EXPECT_FALSE(checker->IsRight("geneology"));
        // The good word sits on the line after the damage, so one bad line must not cost the rest
        // of the list. The empty list has no such word.
        EXPECT_EQ(checker->IsRight("Kwiatkowsky"), !contents.isEmpty());
        EXPECT_FALSE(checker->IsRight("Kwiatkowsk"));
        EXPECT_TRUE(checker->IsRight(QString(longWord))) << "too long to judge";
        EXPECT_TRUE(checker->Suggestions(QString(longWord)).isEmpty());
        EXPECT_TRUE(checker->AddToDictionary("Tesselkinish"));
        QByteArray expected = contents;
        // An unfinished last line must be closed first; otherwise the new word would run into
        // "Kwiatkowsky". Damaged lines stay in the file unchanged.
        if (!expected.isEmpty() && !expected.endsWith('\n')) expected += '\n';
        EXPECT_EQ(ReadBytes(ListPath()), expected + "Tesselkinish\n");
    }
}

TEST_F(SpellCheckerTest, AListThatCannotBeReadIsNeverWrittenOver) {
    // A folder in the list's place makes reading fail without depending on file permissions.
    ASSERT_TRUE(QDir().mkpath(ListPath()));
    const auto checker = Checker();
    // False tells the caller that nothing was saved, although the word counts as right until the
    // checker goes.
    EXPECT_FALSE(checker->AddToDictionary("Kwiatkowsky"));
    EXPECT_TRUE(checker->IsRight("Kwiatkowsky")) << "kept for the session";
    EXPECT_TRUE(QFileInfo(ListPath()).isDir());
}

// A save killed between writing its temporary copy and the rename leaves the
// copy, which holds the word list; the next read removes old ones only.
TEST_F(SpellCheckerTest, TemporariesOfAKilledSaveAreRemovedWhenTheListIsRead) {
    WriteBytes(ListPath(), "Kwiatkowsky\n");
    const QString stale = ListPath() + ".a1B2c3";
    const QString fresh = ListPath() + ".Z9y8X7";
    // Names that nearly fit the pattern of the list's name, a dot and six letters or digits: too
    // short, with a hyphen, or of another list. They are made old as well, so their age cannot be
    // what saves them.
    const QStringList others = {ListPath() + ".bak", ListPath() + ".a1B2c", ListPath() + ".a1B-c3",
                                m_folder.filePath("Other.txt.a1B2c3")};
    for (const QString& path : QStringList{stale, fresh} + others) {
        WriteBytes(path, "Kwiatkowsky\nSecretname\n");
        if (path == fresh) continue;
        QFile file(path);
        // The file must be open for its time to be set, and ReadWrite does not empty it as
        // WriteOnly would.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }
    const auto checker = Checker();
    EXPECT_TRUE(checker->IsRight("Kwiatkowsky"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(fresh)) << "a save under way is left alone";
    for (const QString& path : others) EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    // A leftover copy is deleted without being merged, so its extra word does not enter the list.
    EXPECT_EQ(ReadBytes(ListPath()), "Kwiatkowsky\n");
}

TEST_F(SpellCheckerTest, WordsThatCannotBeListedAreRefused) {
    const auto checker = Checker();
    // The list has one word per line, so a word with a line break would come back as two. The last
    // word is one letter over the longest length.
    for (const QString& word : {QString(), QString(" spaced"), QString("two\nlines"),
                               QString(SpellWords::kLongestWord + 1, 'q')})
        EXPECT_FALSE(checker->AddToDictionary(word)) << qPrintable(word);
    EXPECT_FALSE(QFile::exists(ListPath()));
}

TEST(SpellDictionaryTest, NoReadableDictionaryTurnsCheckingOff) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    WriteBytes(dir.filePath("en_US.aff"), "SET UTF-8\n");
    // A folder with the dictionary's name exists but cannot be read as a file. English has to be
    // unusable here, because the search falls back to it and would otherwise succeed for the other
    // languages.
    ASSERT_TRUE(dir.mkdir("en_US.dic"));
    // The remaining pairs lack the word file, lack the affix file, or have an empty affix file.
    WriteBytes(dir.filePath("de_DE.aff"), "SET UTF-8\n");
    WriteBytes(dir.filePath("fr_FR.dic"), "1\nmot\n");
    WriteBytes(dir.filePath("it_IT.aff"), "");
    WriteBytes(dir.filePath("it_IT.dic"), "1\nparola\n");
    for (const char* language : {"en_US", "de_DE", "fr_FR", "it_IT", "C"})
        EXPECT_FALSE(SpellDictionary::Find({folder.path()}, language)) << language;
    // A null dictionary is allowed and means that no word is marked as wrong.
    SpellChecker off(nullptr, dir.filePath("TSKWords.txt"));
    EXPECT_FALSE(off.IsOn());
    EXPECT_TRUE(off.IsRight("geneology"));
    EXPECT_TRUE(off.Suggestions("geneology").isEmpty());
}

TEST(SpellDictionaryTest, GarbageDictionaryFilesDoNotCrash) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QByteArray garbage;
    // 37 and 256 have no common factor, so each run of 256 steps produces every byte value once.
    for (int index = 0; index < 5000; ++index) garbage += char((index * 37) % 256);
    WriteBytes(dir.filePath("xx_XX.aff"), garbage);
    // The first line of a .dic file states the number of words; this one promises far more than
    // follow.
    WriteBytes(dir.filePath("xx_XX.dic"), "99999999\n" + garbage);
    const auto dictionary = SpellDictionary::Find({folder.path()}, "xx_XX");
    ASSERT_TRUE(dictionary);
    // The answers do not matter, and the test passes if both calls return.
    dictionary->IsRight("word");
    dictionary->Suggestions("word", 5);
}

TEST(SpellDictionaryTest, PrefersTheLocaleThenItsLanguageThenEnglish) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    for (const char* name : {"de_AT", "en_US"}) {
        WriteBytes(dir.filePath(QString(name) + ".aff"), "SET UTF-8\n");
        WriteBytes(dir.filePath(QString(name) + ".dic"), "1\nword\n");
    }
    // "de_DE" has no files of its own and takes "de_AT", which shares its language. "fr_FR" and
    // "C" have no relative in the folder and end at English.
    const struct {
        const char* locale;
        const char* chosen;
    } cases[] = {{"de_AT", "de_AT"}, {"de_DE", "de_AT"}, {"fr_FR", "en_US"}, {"C", "en_US"}};
    for (const auto& [locale, chosen] : cases) {
        const auto dictionary = SpellDictionary::Find({folder.path()}, locale);
        ASSERT_TRUE(dictionary) << locale;
        EXPECT_EQ(dictionary->Language(), chosen) << locale;
    }
}

TEST(SpellDictionaryTest, ConvertsToTheDictionarysOwnEncoding) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    WriteBytes(dir.filePath("es_ES.aff"), "SET ISO8859-1\nTRY aeioñnrst\n");
    // The words are written as Latin-1 bytes to match the SET line, so they can be found only if
    // the query is converted as well.
    WriteBytes(dir.filePath("es_ES.dic"), QString("2\nniño\ncafé\n").toLatin1());
    const auto dictionary = SpellDictionary::Find({folder.path()}, "es_ES");
    ASSERT_TRUE(dictionary);
    EXPECT_TRUE(dictionary->IsRight("niño"));
    EXPECT_TRUE(dictionary->IsRight("café"));
    EXPECT_FALSE(dictionary->IsRight("nino"));
    EXPECT_TRUE(dictionary->Suggestions("nilo", 5).contains("niño"));
    // Latin-1 has no "ł", so the dictionary cannot be asked, and the word passes instead of being
    // marked.
    EXPECT_TRUE(dictionary->IsRight("łódź")) << "a word the encoding cannot hold is not judged";
}

TEST(SpellWordsTest, ChecksOnlyWords) {
    // Apostrophes stay inside a word but not around it, and hyphens split. Words with digits,
    // words in capitals alone, web and mail addresses and placeholders in braces are skipped,
    // while "NcBI" has mixed case and is checked. A brace without its partner hides nothing, so
    // the text beside it is still checked.
    const struct {
        const char* text;
        QStringList words;
    } cases[] = {
        {"The ancester's farm", {"The", "ancester's", "farm"}},
        {"O’Brien and 'quoted' well-known", {"O’Brien", "and", "quoted", "well", "known"}},
        {"born 1854, 12.5 cM on chr3 at 3rd", {"born", "cM", "on", "at"}},
        {"DNA USA FTDNA NcBI", {"NcBI"}},
        {"see https://example.org/page?x=1 or www.Exampel.com now", {"see", "or", "now"}},
        {"mail jo.smyth@examle.org, thanks", {"mail", "thanks"}},
        {"naïve Zürich Łódź", {"naïve", "Zürich", "Łódź"}},
        {"Hi {name},\n{dna segments}{surnames} and {dna segments by chr}.", {"Hi", "and"}},
        {"a {brace} left {open", {"a", "left", "open"}},
        {"closed} brace", {"closed", "brace"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) {
        // Decoding comes first, because a span counts characters of the QString and not UTF-8
        // bytes.
        const QString line = QString::fromUtf8(text);
        QStringList found;
        for (const SpellWords::Span& word : SpellWords::InText(line))
            found.append(line.mid(word.start, word.length));
        EXPECT_EQ(found, expected) << text;
    }
    const QString longWord(SpellWords::kLongestWord + 1, 'q');
    EXPECT_TRUE(SpellWords::InText(longWord).isEmpty());
    EXPECT_EQ(SpellWords::At(u"The ancester came", 6), (SpellWords::Span{4, 8}));
    // "ancester" covers positions 4 to 11. Position 12, just behind it, still belongs to it, as
    // for a cursor at the end of the word.
    EXPECT_EQ(SpellWords::At(u"The ancester came", 12), (SpellWords::Span{4, 8}));
    // Position 7 lies in a number, which is not a checked word, so the span is empty.
    EXPECT_EQ(SpellWords::At(u"born 1854", 7), SpellWords::Span{});
}
