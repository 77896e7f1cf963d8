#include "relatives/SegmentExport.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include "app/App.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "common/Triangulations.h"
#include "import/CsvExport.h"

namespace {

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

QString BasePairs(double megabases) { return QLocale::c().toString(megabases * 1e6, 'f', 0); }

QString TextField(const QString& text) {
    return Globals::toCSV(Globals::SpreadsheetCell(text), false);
}

QString CsvLine(const Line& line, const QString& shownKey) {
    return TextField(line.profileKey) + TextField(shownKey) +
           TextField(Globals::ToPrivitizedName(line.name)) +
           TextField(Globals::ToMatchSource(line.source, false)) +
           Globals::toCSV(QString::number(line.chr), false) +
           Globals::toCSV(BasePairs(line.start), false) + Globals::toCSV(BasePairs(line.end), false) +
           Globals::toCSV(QLocale::c().toString(line.cMs, 'f', 1), false) +
           Globals::toCSV(line.snps, true) + '\n';
}

// The first key of each owner (profile or relative) from rows of Owner, Key.
QHash<qint64, QString> FirstKeys(const QString& sql, const QVariantList& values) {
    QHash<qint64, QString> keys;
    std::optional<RowSet> rows = App::GetData(sql, values);
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        if (!keys.contains(rows->Integer("Owner")))
            keys.insert(rows->Integer("Owner"), rows->Text("Key"));
    }
    return keys;
}

QString SegmentLines(const SegmentExport::Choice& choice, std::optional<RowSet>& segments) {
    const QHash<qint64, QString> profileKeys = FirstKeys(
        "SELECT ProfileId AS Owner, ProfileKey AS Key FROM ProfileKeys "
        "WHERE CaseFold(SourceName) = CaseFold(?) ORDER BY Id",
        {Globals::ToMatchSource(choice.sourceCode, false)});
    QString text;
    for (; !segments->AfterLastRow(); segments->MoveToNextRow()) {
        const auto key = profileKeys.constFind(segments->Integer("ProfileId"));
        if (key == profileKeys.constEnd()) continue;
        text += CsvLine({*key, segments->Text("Relative_Name"), segments->Integer("Match_Source"),
                         segments->Integer("Chr"), segments->Double("Start_Point"),
                         segments->Double("End_Point"), segments->Double("cMs"),
                         QString::number(segments->Integer("SNPs"))},
                        choice.shownKey);
    }
    return text;
}

QString TriangulationLines(const SegmentExport::Choice& choice) {
    std::optional<RowSet> pairs = Globals::ToTriangulation(choice.relativeId);
    if (!pairs) return {};
    const QHash<qint64, QString> otherKeys = FirstKeys(
        "SELECT RelativeId AS Owner, MatchKey AS Key FROM MatchKeys WHERE MatchSource = ? AND "
        "RelativeId IN (SELECT CASE WHEN RelativeId1 = ? THEN RelativeId2 ELSE RelativeId1 END "
        "FROM Triangulations WHERE RelativeId1 = ? OR RelativeId2 = ?) ORDER BY Id",
        {choice.sourceCode, choice.relativeId, choice.relativeId, choice.relativeId});
    QString text;
    for (; !pairs->AfterLastRow(); pairs->MoveToNextRow()) {
        const qint64 other = pairs->Integer("RelativeId1") == choice.relativeId
                                 ? pairs->Integer("RelativeId2")
                                 : pairs->Integer("RelativeId1");
        const auto key = otherKeys.constFind(other);
        if (key == otherKeys.constEnd() || !(pairs->Double("cMs") > 0)) continue;
        text += CsvLine({*key, choice.relativeName, pairs->Integer("MatchSource"),
                         pairs->Integer("Chr"), pairs->Double("Start_Point"),
                         pairs->Double("End_Point"), pairs->Double("cMs"), "500"},
                        choice.shownKey);
    }
    return text;
}

}  // namespace

const QString SegmentExport::Header =
    "ProfileKey,RelativeKey,RelativeName,Source,Chr,Start_Point,End_Point,cMs,SNPs";

SegmentExport::Result SegmentExport::Build(const Choice& choice) {
    Result result{Header + '\n', false};
    std::optional<RowSet> segments = App::GetData(
        "SELECT ProfileId, Relative_Name, Match_Source, Chr, Start_Point, End_Point, cMs, SNPs "
        "FROM Matches WHERE RelativeId = ? ORDER BY Id",
        {choice.relativeId});
    if (!segments) return result;
    result.hasSegments = true;
    result.text += SegmentLines(choice, segments);
    result.text += TriangulationLines(choice);
    return result;
}
