// Times the spell highlighter over a stored working document of 100 KB, 300 KB
// and 1 MB that holds every format (three fonts, sizes, colours, bold, italic,
// underline, three alignments) and words of every kind (right, misspelt,
// numbers, addresses, capitals), with a fresh checker each round: the full
// check of a document that no area lays out, and the load of the document
// from its RTF and alignments into a shown text area with a highlighter. In
// the same run the bare work: Hunspell's own check of every word the
// highlighter checks, taken out of the text beforehand in the dictionary's
// encoding, and the same load marking the same misspelt words the plain way
// (when the document tells of a change, each changed paragraph's words split
// and checked by Hunspell one by one and its misspelt ones set as its display
// formats, before the one layout); both loads are checked to mark the same
// ranges. Then the highlighter attached to the shown document, typing in its
// middle with the highlighter against the same typing without it, and the
// time that "Ignore All" of a word found in most paragraphs takes to unmark it.

#include <benchmark/benchmark.h>

#include <hunspell.hxx>

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <random>

#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "reports/NarrativeDocument.h"
#include "reports/Rtf.h"
#include "reports/RtfRunStyle.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellWords.h"
#include "spelling/ui/SpellHighlighter.h"

namespace {

constexpr int kRounds = 5;
constexpr int kTyped = 200;

void Fill(QTextDocument& document, qint64 size) {
    std::mt19937 random(1);
    const QStringList words = {
        "the",     "ancestor", "was",       "born",     "in",       "Yorkshire", "and",
        "married", "Kwiatkow", "geneology", "ancester", "1850",     "DNA",       "cM",
        "cousin",  "shared",   "segment",   "recieve",  "daughter", "www.example.org",
        "parish",  "records",  "O’Brien",   "baptism",  "jo@example.org", "children"};
    const QStringList families = {"Georgia", "Courier New", "Arial"};
    const QColor colors[] = {QColor(), QColor(200, 0, 0), QColor(0, 0, 255)};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    qint64 characters = 0;
    bool first = true;
    while (characters < size) {
        if (!first) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        QTextBlockFormat alignment;
        alignment.setAlignment(alignments[random() % 3]);
        cursor.setBlockFormat(alignment);
        for (int r = 1 + int(random() % 6); r > 0; --r) {
            const RtfRunStyle style{families.at(random() % 3), 20 + int(random() % 3) * 4,
                                    colors[random() % 3],      bool(random() % 2),
                                    bool(random() % 2),        bool(random() % 2)};
            QString text;
            for (int w = 3 + int(random() % 10); w > 0; --w)
                text += words.at(random() % words.size()) + ' ';
            characters += text.size();
            cursor.insertText(text, style.Format());
        }
    }
    document.setUndoRedoEnabled(true);
}

QString EnglishFile(const QString& suffix) {
    for (const QString& folder : SpellDictionary::SystemFolders()) {
        const QString path = QDir(folder).filePath("en_US" + suffix);
        if (QFileInfo(path).isReadable()) return path;
    }
    return {};
}

std::vector<std::string> CheckedWords(const QTextDocument& document) {
    std::vector<std::string> words;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const SpellWords::Span& word : SpellWords::InText(text))
            words.push_back(SpellWords::ForDictionary(text.mid(word.start, word.length)).toStdString());
    }
    return words;
}

// Marks the misspelt words of the changed paragraphs as a plain program would,
// when the document tells of a change and before it is laid out.
void MarkPlainly(QTextDocument& document, Hunspell& hunspell, int from, int added) {
    QTextCharFormat wave;
    wave.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wave.setUnderlineColor(Qt::red);
    QTextBlock last = document.findBlock(from + added);
    if (!last.isValid()) last = document.lastBlock();
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QList<QTextLayout::FormatRange> ranges;
        for (const SpellWords::Span& word : SpellWords::InText(text)) {
            const QString plain = SpellWords::ForDictionary(text.mid(word.start, word.length));
            if (!hunspell.spell(plain.toStdString())) ranges.append({word.start, word.length, wave});
        }
        block.layout()->setFormats(ranges);
        if (block == last) break;
    }
    const int start = document.findBlock(from).position();
    document.markContentsDirty(start, last.position() + last.length() - start);
}

// Where each paragraph's display formats lie.
QVector<QVector<SpellWords::Span>> Marks(const QTextDocument& document) {
    QVector<QVector<SpellWords::Span>> marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QVector<SpellWords::Span> spans;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            spans.append({range.start, range.length});
        marks.append(spans);
    }
    return marks;
}

void BM_SpellHighlighter(benchmark::State& state) {
    const qint64 size = state.range(0);
    const QString aff = EnglishFile(".aff");
    const QString dic = EnglishFile(".dic");
    if (aff.isEmpty() || dic.isEmpty()) {
        state.SkipWithError("the en_US dictionary is missing");
        return;
    }
    QTemporaryDir folder;
    const QString list = QDir(folder.path()).filePath("TSKWords.txt");
    Hunspell bare(aff.toLocal8Bit().constData(), dic.toLocal8Bit().constData());
    QTextEdit area;
    area.resize(545, 685);
    area.show();
    Fill(*area.document(), size);
    const std::vector<std::string> words = CheckedWords(*area.document());
    const auto type = [&] {
        QTextCursor middle(area.document());
        middle.setPosition(int(size / 2));
        middle.movePosition(QTextCursor::EndOfWord);
        for (int key = 0; key < kTyped; ++key) middle.insertText(key % 2 ? "e" : " ");
        for (int key = 0; key < kTyped; ++key) middle.deletePreviousChar();
    };
    const QString rtf = QString::fromLatin1(Rtf::Write(*area.document()));
    const QString alignments = NarrativeDocument(*area.document()).AlignmentRecord();
    enum class Marking { None, Plain, Highlighter };
    using Spans = QVector<QVector<SpellWords::Span>>;
    const auto load = [&](Marking marking, Spans* marks = nullptr) {
        area.document()->clear();
        std::unique_ptr<SpellChecker> checker;
        if (marking == Marking::Highlighter) {
            checker = std::make_unique<SpellChecker>(SpellDictionary::Load(aff, dic), list);
            new SpellHighlighter(area.document(), *checker);
        }
        QMetaObject::Connection plainly;
        if (marking == Marking::Plain)
            plainly = QObject::connect(area.document(), &QTextDocument::contentsChange,
                                       [&](int from, int, int added) {
                                           MarkPlainly(*area.document(), bare, from, added);
                                       });
        const double start = ThreadSeconds();
        // As the window loads a stored document: its RTF, then its paragraphs'
        // alignments.
        Rtf::Read(rtf, *area.document());
        NarrativeDocument(*area.document()).ApplyAlignmentRecord(alignments);
        const double seconds = ThreadSeconds() - start;
        QObject::disconnect(plainly);
        if (marks) *marks = Marks(*area.document());
        delete SpellHighlighter::Of(area.document());
        return seconds;
    };
    Spans plainMarks;
    Spans highlighterMarks;
    load(Marking::Plain, &plainMarks);
    load(Marking::Highlighter, &highlighterMarks);
    if (highlighterMarks != plainMarks) {
        state.SkipWithError("the highlighter and the plain marking differ");
        return;
    }
    for (auto _ : state) {
        QVector<double> checkRatios;
        QVector<double> loadRatios;
        QVector<double> extraRatios;
        QVector<double> typingRatios;
        double check = 1e9;
        double bareCheck = 1e9;
        double loaded = 1e9;
        double bareLoaded = 1e9;
        double loadExtra = 1e9;
        double bareExtra = 1e9;
        double typing = 1e9;
        double accept = 1e9;
        double attach = 1e9;
        double dictionaryLoad = 1e9;
        int misspelt = 0;
        for (int round = 0; round < kRounds; ++round) {
            double start = ThreadSeconds();
            misspelt = 0;
            for (const std::string& word : words) misspelt += bare.spell(word) ? 0 : 1;
            const double bareSeconds = ThreadSeconds() - start;
            bareCheck = std::min(bareCheck, bareSeconds);

            start = ThreadSeconds();
            SpellChecker checker(SpellDictionary::Load(aff, dic), list);
            dictionaryLoad = std::min(dictionaryLoad, ThreadSeconds() - start);
            {
                // The checking alone: a document that no area lays out.
                std::unique_ptr<QTextDocument> unshown(area.document()->clone());
                start = ThreadSeconds();
                new SpellHighlighter(unshown.get(), checker);
                const double seconds = ThreadSeconds() - start;
                check = std::min(check, seconds);
                checkRatios.append(seconds / bareSeconds);
            }

            const double unmarked = load(Marking::None);
            const double plain = load(Marking::Plain);
            const double highlighted = load(Marking::Highlighter);
            bareLoaded = std::min(bareLoaded, plain);
            loaded = std::min(loaded, highlighted);
            bareExtra = std::min(bareExtra, plain - unmarked);
            loadExtra = std::min(loadExtra, highlighted - unmarked);
            loadRatios.append(highlighted / plain);
            extraRatios.append((highlighted - unmarked) / (plain - unmarked));

            SpellChecker typingChecker(SpellDictionary::Load(aff, dic), list);
            start = ThreadSeconds();
            auto* highlighter = new SpellHighlighter(area.document(), typingChecker);
            const double attached = ThreadSeconds() - start;
            attach = std::min(attach, attached);
            start = ThreadSeconds();
            type();
            const double typed = ThreadSeconds() - start;
            // A surname found in most paragraphs becomes right.
            start = ThreadSeconds();
            typingChecker.IgnoreAll("Kwiatkow");
            accept = std::min(accept, ThreadSeconds() - start);
            delete highlighter;
            start = ThreadSeconds();
            type();
            const double bareTyped = ThreadSeconds() - start;
            typing = std::min(typing, typed);
            typingRatios.append(typed / bareTyped);
        }
        state.counters["check ms"] = 1000 * check;
        state.counters["bare check ms"] = 1000 * bareCheck;
        state.counters["check/bare"] = Median(checkRatios);
        state.counters["load ms"] = 1000 * loaded;
        state.counters["bare load ms"] = 1000 * bareLoaded;
        state.counters["load/bare"] = Median(loadRatios);
        state.counters["load x smallest"] = TimesSmallest("load", size, loaded);
        state.counters["load extra ms"] = 1000 * loadExtra;
        state.counters["bare extra ms"] = 1000 * bareExtra;
        state.counters["load extra/bare"] = Median(extraRatios);
        state.counters["key ms"] = 1000 * typing / (2 * kTyped);
        state.counters["key/bare"] = Median(typingRatios);
        state.counters["accept ms"] = 1000 * accept;
        state.counters["attach ms"] = 1000 * attach;
        state.counters["dictionary ms"] = 1000 * dictionaryLoad;
        state.counters["words"] = double(words.size());
        state.counters["misspelt"] = misspelt;
        state.counters["characters"] = double(area.document()->characterCount());
        state.SetIterationTime(check);
    }
}

}  // namespace

BENCHMARK(BM_SpellHighlighter)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
