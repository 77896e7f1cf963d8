/*
 * Imports lines that pair two relatives, with or without a shared segment. Run resolves the column
 * map once, then each line is split, read into a Triangulation by ReadFields and handed to
 * PairOutcome::Store, and the outcome or the reason for refusal is logged. Whether the map has a
 * chromosome column decides if the lines count as triangulations or as ICWs.
 */
#include "import/TriangulationImportLoop.h"

#include <utility>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/Overlap.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "import/MyHeritageIds.h"
#include "import/PairOutcome.h"
#include "records/Triangulation.h"

namespace {

constexpr qint64 kChromosomeKey = 22;
// The highest chromosome number accepted. It has nothing to do with key 23 of the column map, just
// as kChromosomeKey is a key and not a chromosome.
constexpr qint64 kChromosomes = 23;

void Log(const QString& word, const QString& detail) {
    App::AddToLog(word, detail, App::eLogFile::AddEntry);
}

// Keys 18 and 20 fill the same match key, and so do 19 and 21; if a map has both of a pair, the
// later entry wins. The source is passed on because match keys and base pair values are worked out
// by source.
void ApplyKey(Triangulation& pair, qint64 key, const QString& field, const QString& source) {
    switch (key) {
        case 18:
        case 20:
            pair.r1MatchKey = MyHeritageIds::RelativeKey(field, source);
            return;
        case 19:
        case 21:
            pair.r2MatchKey = MyHeritageIds::RelativeKey(field, source);
            return;
        case kChromosomeKey:
            pair.Chr = ImportFields::Chromosome(field);
            return;
        case 23:
            pair.StartPoint = Globals::BasePairValue(source, Globals::LeadingNumber(field));
            return;
        case 24:
            pair.EndPoint = Globals::BasePairValue(source, Globals::LeadingNumber(field));
            return;
        case 25:
            pair.cMs = Globals::LeadingNumber(field);
            return;
        default:
            return;
    }
}

// Whether a field of the segment's position or cM begins with a number.
bool isNumberField(qint64 key, const QString& field) {
    // Other keys hold no plain number and pass. For 23 to 25 only the first character is judged:
    // "12.5 cM" passes, while "n/a" and an empty field fail.
    if (key < 23 || key > 25) return true;
    const QString text = field.trimmed();
    return !text.isEmpty() && (text[0].isDigit() || QString("+-.").contains(text[0]));
}

// A new row is logged as "Added", a widened one with the writer's word; only a
// missing relative is logged with its line.
void LogOutcome(const PairOutcome& outcome, const QString& line) {
    if (outcome.word.isEmpty()) return;
    // The shorter word needs both a stored pair and this exact outcome; any other word is logged
    // as it came.
    if (outcome.stored && outcome.word.compare("Triangulation/ICW Added", Qt::CaseInsensitive) == 0)
        Log("Added", {});
    else
        Log(outcome.word, outcome.relativeMissing ? line : QString());
}

}  // namespace

void TriangulationImportLoop::Run(ImportContext& context) {
    // The map must be read before the first line, as ReadFields and UpdateType depend on it.
    ReadColumnMap();
    m_sourceCode = Globals::ToMatchSourceCode(m_settings.MatchSource);
    QString current;
    ImportFields::RunOrAbort(current, [&] {
        for (const QString& line : context.Snapshot().Lines) {
            // Set before the import, so that it holds the line in progress if ImportLine throws.
            current = line;
            if (!ImportLine(context, line)) return;
        }
    });
}

void TriangulationImportLoop::StartRecord(Triangulation&) const {}

// The range matches the cases of ApplyKey. A key let in without a case there would store nothing,
// yet a line lacking its column would be refused.
bool TriangulationImportLoop::Honours(qint64 key) const { return key >= 18 && key <= 25; }

QString TriangulationImportLoop::UpdateType() const {
    return m_readsChromosome ? "Triangulations" : "ICWs";
}

void TriangulationImportLoop::ReadColumnMap() {
    // Cleared so that a second Run does not add to the map of the first.
    m_map.clear();
    m_readsChromosome = false;
    ImportFields::ForEachPair(m_settings.InputColumns, [this](qint64 key, const QString& column) {
        if (!Honours(key)) return;
        m_map.append({key, ImportFields::FieldIndex(column)});
        if (key == kChromosomeKey) m_readsChromosome = true;
    });
}

bool TriangulationImportLoop::ImportLine(ImportContext& context, const QString& line) {
    // Views of the fields: only the mapped ones are copied and cleaned.
    const QList<QStringView> fields = QStringView(line).split(u'~');
    // A short line is skipped and the import goes on. An empty column map would fail for every
    // line alike, so that case returns false and ends the run.
    if (fields.size() < m_settings.MinimumColumnCount) {
        Log("Too few columns", line);
        return true;
    }
    if (m_settings.InputColumns.isEmpty()) {
        Log("Bad Template", line);
        return false;
    }
    Triangulation pair;
    pair.MatchSource = m_sourceCode;
    // Runs before the fields are read, so a mapped field can overwrite what it sets.
    StartRecord(pair);
    const QString refusal = ReadFields(pair, fields);
    if (refusal.isEmpty())
        LogOutcome(PairOutcome::Store(pair), line);
    else
        Log(refusal, line);
    context.ProgressUpdate(UpdateType());
    return true;
}

// Returns the word to log for a refused line, or an empty string when the pair is ready to store.
QString TriangulationImportLoop::ReadFields(Triangulation& pair,
                                            const QList<QStringView>& fields) const {
    bool numbersRead = true;
    for (const MapPair& mapped : m_map) {
        if (mapped.fieldIndex < 0 || mapped.fieldIndex >= fields.size())
            return "Triangulation bad data";
        const QString field = Globals::RemoveDoubleSpaces(fields.at(mapped.fieldIndex).toString());
        // Remembered rather than returned at once, so that a line with both a bad chromosome and a
        // cM of "n/a" is logged as "Invalid Chromosome".
        numbersRead = numbersRead && isNumberField(mapped.key, field);
        ApplyKey(pair, mapped.key, field, m_settings.MatchSource);
    }
    // Without a chromosome column Chr is never filled in, so the range is tested only when the map
    // has one.
    if (m_readsChromosome && (pair.Chr < 1 || pair.Chr > kChromosomes)) return "Invalid Chromosome";
    if (!numbersRead) return "Triangulation bad data";
    // Both numbers bound the same segment: stored the right way round, it
    // meets the overlap tests, which take start <= end.
    if (pair.StartPoint > pair.EndPoint) std::swap(pair.StartPoint, pair.EndPoint);
    return {};
}
