/*
 * Builds CSV text in two passes, first a relative's own segments, then its triangulations. Each
 * pass reads the keys for the chosen source into a hash, skips rows whose owner is not in it, and
 * sends the others through AppendLine. One Labels object serves the whole export, so both passes
 * share its lookups. The second pass runs only when the first saw a segment.
 */
#include "relatives/SegmentExport.h"

#include <QHash>
#include <QStringList>

#include "app/App.h"
#include "common/ShownNames.h"
#include "common/SourceLookups.h"
#include "common/Triangulations.h"
#include "import/CsvExport.h"

namespace {

// Start and end are in megabases here and become base pairs only on output. Both passes fill this
// by position in braces, so the order of the fields matters.
struct Line {
    QString profileKey;
    QString name;
    qint64 source = 0;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
    double cMs = 0;
    QString snps;
};

// Fixed notation without decimals keeps large positions out of exponent form: 12.5 becomes
// "12500000".
QString BasePairs(double megabases) { return QString::number(megabases * 1e6, 'f', 0); }

// Source names by code, looked up once per code.
class SourceNames {
  public:
    // The reference points into the hash, and a later insert may move its entries, so use it
    // before asking for another code.
    const QString& Name(qint64 code) {
        auto found = m_names.find(code);
        if (found == m_names.end()) found = m_names.insert(code, Globals::ToMatchSource(code, false));
        return *found;
    }

  private:
    QHash<qint64, QString> m_names;
};

void AppendText(QString& text, const QString& cell) {
    Globals::AppendCSV(text, Globals::SpreadsheetCell(cell), false);
}

// The texts of one export: source names looked up and persons' names and
// keys disguised (under the privacy option) once each.
struct Labels {
    SourceNames sources;
    ShownNames names;
};

// The cells must be added in the order of the column names in Header. The shown key arrives
// already disguised, so unlike the profile key and the name it does not pass through the names
// lookup.
void AppendLine(QString& text, const Line& line, const QString& shownKey, Labels& labels) {
    AppendText(text, labels.names.Of(line.profileKey));
    AppendText(text, shownKey);
    AppendText(text, labels.names.Of(line.name));
    SourceNames& sources = labels.sources;
    AppendText(text, sources.Name(line.source));
    Globals::AppendCSV(text, QString::number(line.chr), false);
    Globals::AppendCSV(text, BasePairs(line.start), false);
    Globals::AppendCSV(text, BasePairs(line.end), false);
    Globals::AppendCSV(text, QString::number(line.cMs, 'f', 1), false);
    // The flag is true for the last cell of the line alone.
    Globals::AppendCSV(text, line.snps, true);
    text += '\n';
}

// The first key of each owner (profile or relative) from rows of Owner, Key.
QHash<qint64, QString> FirstKeys(const QString& sql, const QVariantList& values) {
    // The query's order decides which key wins: both callers sort by Id, so an owner with several
    // keys gets the one with the lowest Id. When the read yields no row set the hash stays empty,
    // and the caller then writes no lines.
    QHash<qint64, QString> keys;
    std::optional<RowSet> rows = App::GetData(sql, values);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        if (!keys.contains(rows->Integer("Owner")))
            keys.insert(rows->Integer("Owner"), rows->Text("Key"));
    }
    return keys;
}

// The segment lines; false when the relative has no segment.
bool SegmentLines(const SegmentExport::Choice& choice, Labels& labels, QString& text) {
    // ProfileKeys holds the source by name, so the code is turned into its name first and compared
    // with letter case folded.
    const QHash<qint64, QString> profileKeys = FirstKeys(
        "SELECT ProfileId AS Owner, ProfileKey AS Key FROM ProfileKeys "
        "WHERE CaseFold(SourceName) = CaseFold(?) ORDER BY Id",
        {labels.sources.Name(choice.sourceCode)});
    bool hasSegments = false;
    App::EachRow(
        "SELECT ProfileId, Relative_Name, Match_Source, Chr, Start_Point, End_Point, cMs, SNPs "
        "FROM Matches WHERE RelativeId = ? ORDER BY Id",
        {choice.relativeId}, [&](const Statement& row) {
            // Set before the key check, so that a relative whose profiles have no key at this
            // source still counts as having segments. The text then gains no line, yet the result
            // is true.
            hasSegments = true;
            const auto key = profileKeys.constFind(row.Integer(0));
            if (key == profileKeys.constEnd()) return;
            AppendLine(text,
                       {*key, row.Text(1), row.Integer(2), row.Integer(3), row.Double(4),
                        row.Double(5), row.Double(6), QString::number(row.Integer(7))},
                       choice.shownKey, labels);
        });
    return hasSegments;
}

void TriangulationLines(const SegmentExport::Choice& choice, Labels& labels, QString& text) {
    std::optional<RowSet> pairs = Globals::ToTriangulation(choice.relativeId);
    if (!pairs) return;
    // The inner query picks the other side of each pair, which limits the keys read to those
    // relatives. The source is bound first, then the relative three times.
    const QHash<qint64, QString> otherKeys = FirstKeys(
        "SELECT RelativeId AS Owner, MatchKey AS Key FROM MatchKeys WHERE MatchSource = ? AND "
        "RelativeId IN (SELECT CASE WHEN RelativeId1 = ? THEN RelativeId2 ELSE RelativeId1 END "
        "FROM Triangulations WHERE RelativeId1 = ? OR RelativeId2 = ?) ORDER BY Id",
        {choice.sourceCode, choice.relativeId, choice.relativeId, choice.relativeId});
    for (; !pairs->AfterLastRow(); pairs->MoveToNextRow()) {
        // The relative can stand on either side of a pair: for relative 7, the pair 4 and 7 gives
        // 4.
        const qint64 other = pairs->Integer("RelativeId1") == choice.relativeId
                                 ? pairs->Integer("RelativeId2")
                                 : pairs->Integer("RelativeId1");
        const auto key = otherKeys.constFind(other);
        // Written as a negated comparison, this drops zero and negative values and also a NaN.
        if (key == otherKeys.constEnd() || !(pairs->Double("cMs") > 0)) continue;
        // The SNPs cell is a fixed text here, not a value read from the pair.
        AppendLine(text,
                   {*key, choice.relativeName, pairs->Integer("MatchSource"), pairs->Integer("Chr"),
                    pairs->Double("Start_Point"), pairs->Double("End_Point"), pairs->Double("cMs"),
                    "500"},
                   choice.shownKey, labels);
    }
}

}  // namespace

const QString SegmentExport::Header =
    "ProfileKey,RelativeKey,RelativeName,Source,Chr,Start_Point,End_Point,cMs,SNPs";

SegmentExport::Result SegmentExport::Build(const Choice& choice) {
    Result result{Header + '\n', false};
    Labels labels;
    result.hasSegments = SegmentLines(choice, labels, result.text);
    if (result.hasSegments) TriangulationLines(choice, labels, result.text);
    return result;
}
