// Times the RTF codec over a 1 MB document that holds every format it stores
// (three fonts, sizes, colours, bold, italic, underline, three alignments,
// escaped and non-ASCII characters), written and read 20 times per round. In
// the same run the bare work: for the writer a plain walk over the same
// fragments that writes the same RTF (checked byte for byte), for the reader
// the same texts and formats put into a document through a cursor. Then the
// store's load and save of that document on a database of 100,000 relatives
// against the bare statements that read and write its row, with the document
// filled through a cursor after the read and the RTF written by the plain walk
// before the write. Then one paragraph
// of 8,000, 16,000 and 32,000 styled runs read against the same runs put in
// through a cursor, whose time per run stays flat when the read is linear.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <random>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "db/Transaction.h"
#include "reports/NarrativeStore.h"
#include "reports/Rtf.h"
#include "reports/RtfRunStyle.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr int kRounds = 5;
constexpr int kRuns = 20;
constexpr qint64 kCharacters = 1000000;
constexpr qint64 kRelatives = 100000;

struct Run {
    QString text;
    QTextCharFormat format;
};
struct Paragraph {
    Qt::Alignment alignment;
    QVector<Run> runs;
};

QVector<Paragraph> MakeParagraphs() {
    std::mt19937 random(1);
    const QStringList words = {"the",        "ancestor", "was",  "born",      "in",
                               "York",       "{note}",   "a\\b", "caf\u00E9", "\u20AC5",
                               "\U0001F600", "\t",       "1850", "married"};
    const QStringList families = {"Georgia", "Courier New", "Arial"};
    const QColor colors[] = {QColor(), QColor(200, 0, 0), QColor(0, 0, 255)};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    QVector<Paragraph> paragraphs;
    qint64 characters = 0;
    while (characters < kCharacters) {
        Paragraph paragraph{alignments[random() % 3], {}};
        for (int r = 1 + int(random() % 6); r > 0; --r) {
            RtfRunStyle style{families.at(random() % 3), 20 + int(random() % 3) * 4,
                              colors[random() % 3],      bool(random() % 2),
                              bool(random() % 2),        bool(random() % 2)};
            QString text;
            for (int w = 3 + int(random() % 10); w > 0; --w)
                text += words.at(random() % words.size()) + ' ';
            characters += text.size();
            paragraph.runs.append({text, style.Format()});
        }
        paragraphs.append(paragraph);
    }
    return paragraphs;
}

// Puts the texts and formats into the document through a cursor: the reader's floor.
void Fill(QTextDocument& document, const QVector<Paragraph>& paragraphs) {
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        if (index > 0) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextBlockFormat alignment;
        alignment.setAlignment(paragraphs.at(index).alignment);
        cursor.setBlockFormat(alignment);
        for (const Run& run : paragraphs.at(index).runs) cursor.insertText(run.text, run.format);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(true);
}

// The writer's floor written the plain way: a walk over the fragments that
// works out each one's control words afresh and escapes each character into
// one buffer, with the font and colour tables put in front at the end.
QByteArray PlainRtf(const QTextDocument& document) {
    const QFont defaultFont = document.defaultFont();
    QStringList fonts = {defaultFont.family()};
    QVector<QRgb> colors;
    QByteArray body;
    body.reserve(2 * document.characterCount());
    QByteArray open;  // the words of the run now open, empty when none is
    auto escape = [&](const QString& text, const QByteArray& paragraph) {
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c == '\\' || c == '{' || c == '}') {
                body += '\\';
                body += char(c);
            } else if (c == '\t') {
                body += "\\tab ";
            } else if (c >= 0x20 && c < 0x7F) {
                body += char(c);
            } else if (c == 0x00A0) {
                body += "\\~";
            } else if (c == 0x2028 || c == 0x2029) {
                body += "}\\par\n" + paragraph + open;
            } else if (c >= 0xA0 && c != 0xFFFC) {
                body += "\\u" + QByteArray::number(qint16(c)) + '?';
            }
        }
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) body += "\\par\n";
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const QByteArray paragraph =
            QByteArray("\\pard\\plain") + (alignment & Qt::AlignHCenter ? "\\qc"
                                           : alignment & (Qt::AlignRight | Qt::AlignTrailing)
                                               ? "\\qr"
                                               : "\\ql");
        body += paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const RtfRunStyle style = RtfRunStyle::Of(it.fragment().charFormat(), defaultFont);
            if (!fonts.contains(style.family)) fonts.append(style.family);
            int color = 0;
            if (style.color.isValid()) {
                if (!colors.contains(style.color.rgb())) colors.append(style.color.rgb());
                color = int(colors.indexOf(style.color.rgb())) + 1;
            }
            QByteArray words = "{\\f" + QByteArray::number(fonts.indexOf(style.family)) + "\\fs" +
                               QByteArray::number(style.halfPoints) + "\\cf" +
                               QByteArray::number(color);
            if (style.bold) words += "\\b";
            if (style.italic) words += "\\i";
            if (style.underline) words += "\\ul";
            words += ' ';
            if (words != open) {
                if (!open.isEmpty()) body += '}';
                body += words;
                open = words;
            }
            escape(it.fragment().text(), paragraph);
        }
        if (!open.isEmpty()) body += '}';
        open.clear();
    }
    body += "}\n";
    QByteArray header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype index = 0; index < fonts.size(); ++index) {
        header += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset0 ";
        for (const QChar ch : fonts.at(index)) {
            const char16_t c = ch.unicode();
            if (c == ';' || c < 0x20) continue;
            if (c == '\\' || c == '{' || c == '}') header += '\\';
            if (c < 0x80)
                header += char(c);
            else
                header += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
        header += ";}";
    }
    header += "}\n{\\colortbl;";
    for (const QRgb rgb : colors)
        header += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                  QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                  ';';
    header += "}\n";
    return header + body;
}

void PrepareDocument(QTextDocument& document) {
    QFont font("Georgia");
    font.setPointSize(12);
    document.setDefaultFont(font);
}

void BM_RtfCodec(benchmark::State& state) {
    const QVector<Paragraph> paragraphs = MakeParagraphs();
    QTextDocument source;
    PrepareDocument(source);
    Fill(source, paragraphs);
    const QByteArray written = Rtf::Write(source);
    if (PlainRtf(source) != written) {
        state.SkipWithError("the plain walk and the writer differ");
        return;
    }
    const QString rtf = QString::fromLatin1(written);
    for (auto _ : state) {
        const Timing write = Measure(
            [&] {
                for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(PlainRtf(source));
            },
            [&] {
                for (int run = 0; run < kRuns; ++run) benchmark::DoNotOptimize(Rtf::Write(source));
            },
            kRounds);
        QTextDocument target;
        PrepareDocument(target);
        const Timing read = Measure(
            [&] {
                for (int run = 0; run < kRuns; ++run) Fill(target, paragraphs);
            },
            [&] {
                for (int run = 0; run < kRuns; ++run) Rtf::Read(rtf, target);
            },
            kRounds);
        state.counters["write ms"] = 1000 * write.seconds / kRuns;
        state.counters["write/bare"] = write.ratio;
        state.counters["read ms"] = 1000 * read.seconds / kRuns;
        state.counters["read/bare"] = read.ratio;
        state.counters["characters"] = double(source.characterCount());
        state.counters["rtf bytes"] = double(rtf.size());
        state.SetIterationTime(write.seconds + read.seconds);
    }
}

// One paragraph of the given number of runs, each a word or two in its own format.
QVector<Paragraph> MakeOneParagraph(int runs) {
    const QStringList words = {"born ", "in York ", "caf\u00E9 ", "{1850} "};
    const QStringList families = {"Georgia", "Courier New", "Arial"};
    Paragraph paragraph{Qt::AlignLeft, {}};
    paragraph.runs.reserve(runs);
    for (int r = 0; r < runs; ++r) {
        RtfRunStyle style{families.at(r % 3), 20 + (r % 3) * 4, QColor(), r % 2 == 0,
                          r % 5 == 0,         r % 7 == 0};
        paragraph.runs.append({words.at(r % words.size()), style.Format()});
    }
    return {paragraph};
}

void BM_RtfOneParagraph(benchmark::State& state) {
    const int runs = int(state.range(0));
    const QVector<Paragraph> paragraphs = MakeOneParagraph(runs);
    QTextDocument source;
    PrepareDocument(source);
    Fill(source, paragraphs);
    const QString rtf = QString::fromLatin1(Rtf::Write(source));
    QTextDocument target;
    PrepareDocument(target);
    for (auto _ : state) {
        const Timing read = Measure([&] { Fill(target, paragraphs); },
                                    [&] { Rtf::Read(rtf, target); }, kRounds);
        state.counters["read ms"] = 1000 * read.seconds;
        state.counters["read/bare"] = read.ratio;
        state.counters["us per run"] = 1e6 * read.seconds / runs;
        state.SetIterationTime(read.seconds);
    }
}

void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(10000) +
                     "INSERT INTO WorkingDocuments (ProfileId, Seq, AncestorName, "
                     "WorkingDocument, ColumnAlignments) SELECT 1, i + 100, 'Ancestor ' || i, "
                     "'{\\rtf1 short}', 'L' FROM n");
    work.Commit();
}

void BM_NarrativeStore(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    const QVector<Paragraph> paragraphs = MakeParagraphs();
    QTextDocument document;
    PrepareDocument(document);
    Fill(document, paragraphs);
    const NarrativeStore store = NarrativeStore::WorkingDocument(1, 6);
    store.Save(document, "Ann Doe");
    Statement stored(*App::db, "SELECT ColumnAlignments FROM WorkingDocuments WHERE Seq = 6");
    const QString record = stored.Step() ? stored.Text(0) : QString();
    QTextDocument loaded, bareLoaded;
    PrepareDocument(loaded);
    PrepareDocument(bareLoaded);
    for (auto _ : state) {
        // The load's floor reads the row and fills the document as the reader's
        // floor does; the save's writes the RTF the plain way and updates the row.
        const Timing load = Measure(
            [&] {
                Statement row(*App::db,
                              "SELECT Id, WorkingDocument, ColumnAlignments FROM WorkingDocuments "
                              "WHERE ProfileId = ? AND Seq = ? ORDER BY Id LIMIT 1");
                row.Bind({1, 6});
                while (row.Step())
                    benchmark::DoNotOptimize(row.Text(1).size() + row.Text(2).size());
                Fill(bareLoaded, paragraphs);
            },
            [&] { store.Load(loaded); }, kRounds);
        const Timing save = Measure(
            [&] {
                Transaction work(*App::db);
                Statement row(
                    *App::db,
                    "UPDATE WorkingDocuments SET ColumnAlignments = ?, WorkingDocument = ? "
                    "WHERE ProfileId = ? AND Seq = ?");
                row.Bind({record, QString::fromLatin1(PlainRtf(document)), 1, 6});
                row.Step();
                work.Commit();
            },
            [&] { store.Save(document); }, kRounds);
        state.counters["load ms"] = 1000 * load.seconds;
        state.counters["load bare ms"] = 1000 * load.bare;
        state.counters["load/bare"] = load.ratio;
        state.counters["save ms"] = 1000 * save.seconds;
        state.counters["save bare ms"] = 1000 * save.bare;
        state.counters["save/bare"] = save.ratio;
        state.SetIterationTime(load.seconds + save.seconds);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_RtfCodec)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfOneParagraph)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NarrativeStore)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Documents lay out their fonts as in the program, under a GUI application.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
