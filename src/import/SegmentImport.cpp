#include "import/SegmentImport.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/FalsePositives.h"
#include "common/Names.h"
#include "common/Overlap.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "import/AddedAgain.h"
#include "import/MyHeritageIds.h"
#include "import/PairOutcome.h"
#include "import/RelativeFields.h"
#include "import/TemplateTestLine.h"
#include "records/ImportItem.h"
#include "records/WriterSession.h"

namespace SegmentImport {

namespace {

using eLogFile = App::eLogFile;

constexpr qint64 kGedMatchSource = 3;
constexpr qint64 kSurnameKey = ImportItem::SurnameKey;

using ImportFields::Chromosome;

// The trimmed fields of a line, as views into it.
using FieldViews = QVarLengthArray<QStringView, 32>;

// Gives each field of a line split at "~" to take, as a view into it, as the
// text's tokenizer gives them (an empty line is one empty field); a plain walk
// to each separator is cheaper than the tokenizer's search for a text.
template <typename Take>
void ForEachField(QStringView line, Take take) {
    const QChar* from = line.begin();
    for (const QChar* at = std::find(from, line.end(), u'~'); at != line.end();
         at = std::find(from, line.end(), u'~')) {
        take(QStringView(from, at));
        from = at + 1;
    }
    take(QStringView(from, line.end()));
}

QString SideOf(QStringView field) {
    const QChar side = field.isEmpty() ? QChar() : field.front().toUpper();
    if (side == u'M') return QStringLiteral("M");
    if (side == u'P') return QStringLiteral("P");
    if (side == u'B') return QStringLiteral("B");
    return QStringLiteral("?");
}

// Applies key 8 (first) or key 9 (second) under the source's rules.
void SetKey(Match& match, QStringView field, bool first, const SegmentLineFormat& format) {
    if (format.IsMyHeritage() && MyHeritageIds::IsWhole(field)) {
        match.MatchKey1 = MyHeritageIds::TesterPart(field).toString();
        match.MatchKey2 = MyHeritageIds::MatchPart(field).toString();
        return;
    }
    QString key = field.toString();
    if (format.Is23andMe()) {
        key = Globals::RemoveFirst(key, TemplateTestLine::kProfilePagePrefix);
        key = Globals::RemoveFirst(key, "/");
        if (first) match.RelativeData.Family_Tree = key;
    }
    (first ? match.MatchKey1 : match.MatchKey2) = key;
}

// Applies key 10 (first) or key 11 (second).
void SetName(Match& match, QStringView field, bool first, const Settings& settings) {
    QString& name = first ? match.RelativeName1 : match.RelativeName2;
    QString& key = first ? match.MatchKey1 : match.MatchKey2;
    name = Globals::toFilteredName(field.toString());
    if (key == field) {
        (first ? match.LineNameKey1 : match.LineNameKey2) = name == key ? QString() : key;
        key = name;
    }
    if (!name.isEmpty() && settings.Options.AddGedMatchKits && match.MatchSource == kGedMatchSource)
        name = name + " (" + key + ")";
}

// The surname column: the first person's name becomes the whole name.
void AddSurname(Match& match, QStringView field) {
    if (field.isEmpty()) return;
    const QString whole = Globals::toFilteredName(match.RelativeName1 + u' ' + field.toString());
    if (match.MatchKey1 == match.RelativeName1) {
        match.MatchKey1 = whole;
        match.LineNameKey1.clear();
    }
    match.RelativeName1 = whole;
}

// A GedMatch kit without a name is named by the kit.
void NameByKit(Match& match) {
    if (match.MatchSource != kGedMatchSource) return;
    if (match.RelativeName1.isEmpty()) match.RelativeName1 = match.MatchKey1;
    if (match.RelativeName2.isEmpty()) match.RelativeName2 = match.MatchKey2;
}

// The relative fields; false for a key that is none of them.
bool SetRelativeField(Relative& relative, qint64 key, const QString& field) {
    switch (key) {
        case 38:
            relative.Notes = field;
            return true;
        case 39:
            relative.OtherLink = field;
            return true;
        case 43:
            relative.M23_URL = Globals::RemoveFirst(field, TemplateTestLine::kCompareLinkPrefix);
            return true;
        case 44:
            relative.Set23andMeSharing(field);
            return true;
        case 47:
            relative.Side = field;
            return true;
        default:
            return RelativeFields::SetCommonField(relative, key, [&field] { return field; });
    }
}

// The field at a 0-based index; throws FieldMissing outside the line.
QStringView FieldAt(const FieldViews& fields, qint64 index) {
    if (index < 0 || index >= fields.size()) throw ImportFields::FieldMissing();
    return fields[index];
}

void ApplyPair(Match& match, const SegmentLineFormat::Pair& pair, const FieldViews& fields,
               const SegmentLineFormat& format, const Settings& settings) {
    const auto field = [&] { return FieldAt(fields, pair.fieldIndex); };
    const qint64 key = pair.key;
    switch (key) {
        case 8:
            SetKey(match, field(), true, format);
            return;
        case 9:
            SetKey(match, field(), false, format);
            return;
        case 10:
            SetName(match, field(), true, settings);
            return;
        case 11:
            SetName(match, field(), false, settings);
            return;
        case kSurnameKey:
            AddSurname(match, field());
            return;
        case 12:
            match.Chr = Chromosome(field());
            return;
        case 13:
            match.Start_Point =
                Globals::BasePairValue(format.DividesBasePairs(), Globals::LeadingNumber(field()));
            return;
        case 14:
            match.End_Point =
                Globals::BasePairValue(format.DividesBasePairs(), Globals::LeadingNumber(field()));
            return;
        case 15:
            if (!field().isEmpty() && !Globals::BeginsWithNumber(field()))
                match.ErrorMsg = "Invalid cMs";
            match.cMS = Globals::WithoutFloatNoise(Globals::LeadingNumber(field()));
            return;
        case 16:
            match.SNPs = Globals::LeadingInteger(field());
            return;
        case 17:
            match.Side = SideOf(field());
            return;
        default:
            break;
    }
    if ((key >= 31 && key <= 49) && SetRelativeField(match.RelativeData, key, field().toString()))
        match.RelativeDataChanged = true;
}

// Group A: the last failing check gives the word. A line without a visible
// segment has no segment to check.
void CheckLine(Match& match) {
    if (!match.NoVisibleSegment) {
        if (match.Chr < 1 || match.Chr > kChromosomes) match.ErrorMsg = "Invalid Chromosome";
        if (match.Start_Point > match.End_Point) match.ErrorMsg = "Start After End";
        if (match.End_Point == 0) match.ErrorMsg = "End Point Missing";
    }
    if (match.MatchKey1.isEmpty() && match.MatchKey2.isEmpty()) match.ErrorMsg = "Key fields blank";
}

// A 23andMe line of a match of the current profile without a visible segment
// names the match and leaves the chromosome, the positions, the cMs and the
// SNPs empty.
bool NamesNoSegment(const FieldViews& fields, const Settings& settings,
                    const SegmentLineFormat& format) {
    if (!format.Is23andMe() || !settings.UseCurrentProfile) return false;
    bool hasSegmentColumn = false;
    for (const SegmentLineFormat::Pair& pair : format.Pairs()) {
        if (pair.key < 12 || pair.key > 16) continue;
        hasSegmentColumn = true;
        if (!FieldAt(fields, pair.fieldIndex).isEmpty()) return false;
    }
    return hasSegmentColumn;
}

bool InFalsePositiveRegion(const Match& match, qint64 profileId) {
    return profileId >= 0 &&
           Globals::isFalsePositive(match.Chr, profileId, match.Start_Point, match.End_Point);
}

}  // namespace

QString SkippedLinesNote(const UserOptions& options) {
    return QString(
               "Lines under %1 cM and %2 SNPs (X chromosome: %3 cM) are skipped: "
               "Options > App Settings")
        .arg(options.ImportCMS)
        .arg(options.ImportSNPs)
        .arg(options.ImportXCMS);
}

namespace {

// Group B: the last failing check gives the word.
void CheckSegment(Match& match, const UserOptions& options) {
    if (match.cMS < options.ImportCMS) match.ErrorMsg = "< Minimum cMs";
    if (match.Chr == 23 && match.cMS < options.ImportXCMS) match.ErrorMsg = "< Minimum X cMs";
    if (match.SNPs > 0 && match.SNPs < options.ImportSNPs) match.ErrorMsg = "< Minimum SNPs";
    if (!options.ImportFalsePositives && (InFalsePositiveRegion(match, match.ProfileId1) ||
                                          InFalsePositiveRegion(match, match.ProfileId2)))
        match.ErrorMsg = "False Positive Region";
}

struct ProfileOfKey {
    qint64 id = -1;
    QString name;
};

// The profile whose key at the source is exactly that key.
ProfileOfKey FindProfile(const QString& key, const QString& sourceName) {
    try {
        const RowSet row = Writer::Query(
            "SELECT k.ProfileId, p.Name FROM ProfileKeys k LEFT JOIN Profiles p ON "
            "p.Id = k.ProfileId WHERE k.ProfileKey = ? AND k.SourceName = ? ORDER BY k.Id "
            "LIMIT 1",
            {key, sourceName});
        if (row.AfterLastRow()) return {};
        return {row.Integer("ProfileId"), row.Text("Name")};
    } catch (const DatabaseError& error) {
        App::AddToLog(Writer::FailureWord("ProfileKeys", error), {}, eLogFile::AddEntry);
        return {};
    }
}

void AssignProfiles(Match& match, const Settings& settings, const SegmentLineFormat& format) {
    if (!settings.UseCurrentProfile) {
        const ProfileOfKey first = FindProfile(match.MatchKey1, settings.MatchSource);
        const ProfileOfKey second = FindProfile(match.MatchKey2, settings.MatchSource);
        match.ProfileId1 = first.id;
        match.ProfileName1 = first.name;
        match.ProfileId2 = second.id;
        match.ProfileName2 = second.name;
        return;
    }
    const Profile* profile = settings.CurrentProfile.get();
    if (!profile || profile->Id < 0) throw std::runtime_error("no current profile");
    match.ProfileId = match.ProfileId1 = profile->Id;
    match.ProfileName = match.ProfileName1 = profile->ProfileName;
    match.MatchKey2 = match.MatchKey1;
    match.LineNameKey2 = match.LineNameKey1;
    match.RelativeName2 = match.RelativeName1;
    if (const std::optional<QString>& key = format.CurrentProfileKey()) {
        match.MatchKey1 = *key;
        match.LineNameKey1.clear();
        match.RelativeName1 = profile->ProfileName;
    }
}

void Parse(Match& match, const FieldViews& fields, const Settings& settings,
           const SegmentLineFormat& format) {
    match.MatchSource = format.SourceCode();
    match.RelativeData.DataSource = match.MatchSource;
    match.ErrorMsg.clear();
    match.isHidden = false;
    if (!format.HasPairs()) {
        match.ErrorMsg = "Bad Template";
        return;
    }
    for (const SegmentLineFormat::Pair& pair : format.Pairs())
        ApplyPair(match, pair, fields, format, settings);
    NameByKit(match);
    // Only a line that names its match stands for one without a segment.
    match.NoVisibleSegment =
        !match.RelativeName1.isEmpty() && NamesNoSegment(fields, settings, format);
    CheckLine(match);
    if (!match.ErrorMsg.isEmpty()) return;
    AssignProfiles(match, settings, format);
    if (!match.NoVisibleSegment) CheckSegment(match, settings.Options);
    match.RelativeData.ProfileId = match.ProfileId;
}

// The fields of a line without double spaces, each trimmed: so no field
// holds a double space either.
FieldViews TrimmedFields(QStringView line) {
    FieldViews fields;
    ForEachField(line, [&fields](QStringView field) { fields.append(field.trimmed()); });
    return fields;
}

void LogWithLine(const QString& word, const QString& line) {
    App::AddToLog(word, line, eLogFile::AddEntry);
}

// The key of the relative's segments: the filtered name of a file that knows
// its matches by name, or, when no relative holds that, the name as the line
// spells it, which another import may have stored as the key.
QString KeyOfRelative(const QString& key, const QString& lineNameKey, qint64 source) {
    if (lineNameKey.isEmpty() || Writer::ToRelativeId(key, source) != -1) return key;
    return Writer::ToRelativeId(lineNameKey, source) != -1 ? lineNameKey : key;
}

void StoreSegment(Match& match, const QString& line, const UserOptions& options,
                  ChromosomeCounts& counts) {
    match.RelativeId = Writer::ToRelativeId(match.MatchKey, match.MatchSource);
    if (!Writer::isPrimaryKey(match.MatchKey, match.MatchSource, options.UsePrimaryKey)) {
        match.ErrorMsg = "Skipped Other Relative";
        LogWithLine(match.ErrorMsg, line);
        return;
    }
    if (match.MatchMerged()) {
        if (match.RelativeDataChanged) {
            match.RelativeData.PrimaryKey = match.MatchKey;
            match.RelativeData.ProfileId = match.ProfileId;
            match.RelativeData.AddRelativeToDatabase(false, match.ProfileId);
        }
        LogWithLine(match.ErrorMsg, line);
        return;
    }
    if (match.IsDuplicate()) {
        match.ErrorMsg = "Duplicate";
        LogWithLine(match.ErrorMsg, line);
        return;
    }
    if (match.AddMatchToDatabase()) {
        if (match.Chr >= 1 && match.Chr <= counts.size()) ++counts[match.Chr - 1];
        return;
    }
    LogWithLine(match.ErrorMsg, line);
}

}  // namespace

void UpdateMatches(Match& match, const QString& line, const UserOptions& options,
                   ChromosomeCounts& counts) {
    try {
        StoreSegment(match, line, options, counts);
    } catch (const std::exception&) {
        match.ErrorMsg = "Invalid Data";
        LogWithLine(match.ErrorMsg, line);
    }
}

Triangulation FormatTriangulation(const Match& match) {
    Triangulation pair;
    pair.r1MatchKey = match.MatchKey1;
    pair.r2MatchKey = match.MatchKey2;
    pair.MatchSource = match.MatchSource;
    pair.Chr = match.Chr;
    pair.StartPoint = match.Start_Point;
    pair.EndPoint = match.End_Point;
    pair.cMs = match.cMS;
    return pair;
}

QString ChromosomeSummary(const ChromosomeCounts& counts) {
    QString summary;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        if (counts.at(i) > 0) summary += QString("%1:%2  ").arg(i + 1).arg(counts.at(i));
    }
    return summary;
}

Match FormatMatch(const QString& line, const Settings& settings) {
    return FormatMatch(line, settings, SegmentLineFormat(settings));
}

Match FormatMatch(const QString& line, const Settings& settings, const SegmentLineFormat& format) {
    Match match;
    try {
        const QString cleaned = Globals::RemoveDoubleSpaces(line);
        const FieldViews fields = TrimmedFields(cleaned);
        if (fields.size() < settings.MinimumColumnCount) {
            match.ErrorMsg = "Too few columns";
            return match;
        }
        Parse(match, fields, settings, format);
    } catch (const std::exception&) {
        match.ErrorMsg = "FormatMatch bad data";
    }
    return match;
}

}  // namespace SegmentImport

namespace SegmentImport {

namespace {

struct Columns {
    qint64 key = 0;
    qint64 chr = 0;
    qint64 start = 0;
    qint64 end = 0;
};

Columns SortColumns(const QString& columnMap) {
    Columns columns;
    for (const QString& pair : columnMap.split(';')) {
        const QStringList parts = pair.split(':');
        if (parts.size() != 2) continue;
        const QString key = parts.at(0).trimmed();
        const qint64 column = Globals::LeadingInteger(parts.at(1));
        if (key == "8") columns.key = column;
        if (key == "12") columns.chr = column;
        if (key == "13") columns.start = column;
        if (key == "14") columns.end = column;
    }
    return columns;
}

// The UTF-8 fields of a line split at "~", as views into it ("~" is one byte
// in UTF-8 and never part of another character's bytes).
using ByteFields = QVarLengthArray<QByteArrayView, 32>;

void SplitBytes(QByteArrayView line, ByteFields& fields) {
    fields.clear();
    const char* from = line.begin();
    for (const char* at = std::find(from, line.end(), '~'); at != line.end();
         at = std::find(from, line.end(), '~')) {
        fields.append(QByteArrayView(from, at));
        from = at + 1;
    }
    fields.append(QByteArrayView(from, line.end()));
}

// The field in a 1-based column; empty outside the line.
QByteArrayView ColumnBytes(const ByteFields& fields, qint64 column) {
    return column >= 1 && column <= fields.size() ? fields[column - 1] : QByteArrayView();
}

// A field's text, as the line's text holds it: an ASCII field unit by unit
// into units, any other decoded into text.
QStringView FieldText(QByteArrayView bytes, QVarLengthArray<char16_t, 64>& units,
                      QString& text) {
    units.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            Utf8Lines::DecodeInto(bytes, text);
            return text;
        }
        units[i] = byte;
    }
    return QStringView(units.constData(), units.size());
}

// A position at a tenth, as the sort compares them.
qint64 PositionKey(QStringView field) { return std::llround(Globals::LeadingNumber(field) * 10); }

// Where a line goes: its key's rank among the key texts (0 for a line
// without a key), then its chromosome, start and end, then its place in the
// file. Kept small: the sort holds one for every line.
struct LinePlace {
    qint32 rank = 0;
    qint32 index = 0;
    qint64 chr = 0;
    qint64 start = 0;
    qint64 end = 0;

    bool operator<(const LinePlace& other) const {
        return std::tie(rank, chr, start, end, index) <
               std::tie(other.rank, other.chr, other.start, other.end, other.index);
    }
};

// The numbers of the lines in their sorted order. The lines are read as
// their UTF-8, which equals another line's exactly where their texts do.
std::vector<qint32> SortedOrder(const Utf8Lines& lines, const QString& columnMap,
                                qint64 minimumColumns) {
    const Columns columns = SortColumns(columnMap);
    // Lines without a key (too few fields) sort first, in their own order. The
    // key texts are numbered as they come, then ranked once, so that the
    // lines compare by numbers.
    std::vector<LinePlace> places(lines.size());
    std::vector<QByteArrayView> keys;  // into the lines, which stay in place
    QHash<QByteArrayView, qint32> numbers;
    ByteFields fields;
    QVarLengthArray<char16_t, 64> units;
    QString text;
    const auto field = [&](qint64 column) {
        return FieldText(ColumnBytes(fields, column), units, text);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SplitBytes(lines.BytesAt(i), fields);
        LinePlace& place = places[i];
        place.index = qint32(i);
        if (fields.size() < minimumColumns) continue;
        const QByteArrayView key = ColumnBytes(fields, columns.key);
        auto number = numbers.constFind(key);
        if (number == numbers.cend()) {
            keys.push_back(key);
            number = numbers.insert(key, qint32(keys.size()));
        }
        place.rank = *number;
        place.chr = Chromosome(field(columns.chr).trimmed());
        place.start = PositionKey(field(columns.start));
        place.end = PositionKey(field(columns.end));
    }
    std::vector<QString> keyTexts;
    keyTexts.reserve(keys.size());
    for (const QByteArrayView key : keys) {
        Utf8Lines::DecodeInto(key, text);
        keyTexts.push_back(text);
    }
    std::vector<qint32> byText(keys.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&](qint32 a, qint32 b) { return keyTexts[a].compare(keyTexts[b]) < 0; });
    std::vector<qint32> rankOf(keys.size() + 1, 0);
    for (qsizetype rank = 0; rank < qsizetype(byText.size()); ++rank)
        rankOf[byText[rank] + 1] = qint32(rank + 1);
    for (LinePlace& place : places) place.rank = rankOf[place.rank];
    std::sort(places.begin(), places.end());
    std::vector<qint32> order;
    order.reserve(places.size());
    for (const LinePlace& place : places) order.push_back(place.index);
    return order;
}

// The connection's page cache at kStoreCacheKiB for the guard's life, then
// as it was once the open batch has ended: its commit would otherwise keep
// every page that the import wrote.
class StoreCache {
  public:
    StoreCache() {
        const RowSet cache = Writer::Query("PRAGMA cache_size", {});
        if (!cache.AfterLastRow()) m_pages = cache.Value(0).toLongLong();
        if (m_pages) SetPages(-kStoreCacheKiB);
    }
    ~StoreCache() {
        if (!m_pages) return;
        Transaction::WhenDone([pages = *m_pages] {
            try {
                SetPages(pages);
            } catch (const DatabaseError&) {
            }
        });
    }
    StoreCache(const StoreCache&) = delete;
    StoreCache& operator=(const StoreCache&) = delete;

  private:
    static void SetPages(qint64 pages) {
        Writer::Execute("PRAGMA cache_size = " + QString::number(pages), {});
    }
    std::optional<qint64> m_pages;
};

}  // namespace

void SortMatches(Utf8Lines& lines, const QString& columnMap, qint64 minimumColumns) {
    if (lines.size() <= 1) return;
    lines.Reorder(SortedOrder(lines, columnMap, minimumColumns));
}

void SegmentImportLoop::Run(ImportContext& context) {
    m_settings.Options = context.Snapshot().Options;
    m_counts = ChromosomeCounts(kChromosomes, 0);
    m_pairs.clear();
    m_currentLine.clear();
    m_profileKeyPersons.clear();
    m_repeats = {};
    ImportFields::RunOrAbort(m_currentLine, [&] {
        ReadProfileKeys();
        const SegmentLineFormat format(m_settings);
        const StoreCache cache;
        Utf8Lines lines = context.TakeLines();
        SortMatches(lines, m_settings.InputColumns, m_settings.MinimumColumnCount);
        const qint64 lastStored = AddedAgain::LastRelativeId();
        ImportLines(context, lines, format);
        StorePairs(context);
        const QString summary = ChromosomeSummary(m_counts);
        if (!summary.isEmpty()) App::AddToLog("Updates", summary, eLogFile::AddEntry);
        AddedAgain::Report(lastStored);
    });
    m_pairs.clear();
}

void SegmentImportLoop::ImportLines(ImportContext& context, Utf8Lines& lines,
                                    const SegmentLineFormat& format) {
    static const QString kProgressWord = QStringLiteral("DNA Segments");
    // The lines go as they are read, so the pages that the rows fill take
    // the place of the text. Each is read into the same text, which also
    // names the line that an abort reports.
    const QString& line = m_currentLine;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines.ReadInto(i, m_currentLine);
        lines.LetGoBefore(i + 1);
        Match match = FormatMatch(line, m_settings, format);
        if (!match.ErrorMsg.isEmpty()) {
            LogWithLine(match.ErrorMsg, line);
        } else if (match.NoVisibleSegment) {
            StoreRelativeForProfiles(match, line);
        } else {
            NoteRepeatedKey(match);
            StoreForProfiles(match, line);
            CollectPair(match);
        }
        context.ProgressUpdate(kProgressWord);
    }
}

void SegmentImportLoop::ReadProfileKeys() {
    if (!m_settings.UseCurrentProfile || !m_settings.CurrentProfile) return;
    // The keys as stored now: the profile page saves a key without the
    // selector reading its profile again.
    auto profile = std::make_shared<Profile>(*m_settings.CurrentProfile);
    profile->ProfileKeys.clear();
    RowSet keys = Writer::Query(
        "SELECT Id, ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ? ORDER BY Id",
        {profile->Id});
    for (; !keys.AfterLastRow(); keys.MoveToNextRow()) {
        profile->ProfileKeys.append(
            {keys.Integer("Id"), profile->Id, keys.Text("ProfileKey"), keys.Text("SourceName")});
    }
    m_settings.CurrentProfile = std::move(profile);
}

void SegmentImportLoop::CollectPair(const Match& match) {
    const std::optional<qint64> first =
        PairRelative(match.MatchKey1, match.ProfileId1, match.MatchSource);
    const std::optional<qint64> second =
        PairRelative(match.MatchKey2, match.ProfileId2, match.MatchSource);
    if (!first || !second || *first == *second) return;
    Triangulation pair = FormatTriangulation(match);
    // A key without a relative yet is looked up again in the pair pass.
    pair.r1 = *first;
    pair.r2 = *second;
    m_pairs.append(pair);
}

std::optional<qint64> SegmentImportLoop::PairRelative(const QString& key, qint64 profileId,
                                                      qint64 sourceCode) {
    const qint64 holder = Writer::ToRelativeId(key, sourceCode);
    if (holder != -1 || profileId == -1) return holder;
    // A profile's own key that no relative holds stands for the profile's person.
    const qint64 person = ProfilePersonOfKey(key, profileId);
    if (person == kNotProfileKey) return holder;
    if (person == kNoPerson) return std::nullopt;
    return person;
}

qint64 SegmentImportLoop::ProfilePersonOfKey(const QString& key, qint64 profileId) {
    const auto known = m_profileKeyPersons.constFind(key);
    if (known != m_profileKeyPersons.constEnd()) return known.value();
    qint64 person = kNotProfileKey;
    if (Writer::ToProfileId(key) == profileId) {
        const RowSet profile =
            Writer::Query("SELECT RelativeId FROM Profiles WHERE Id = ?", {profileId});
        const bool hasPerson = !profile.AfterLastRow() && !profile.Value("RelativeId").isNull() &&
                               profile.Integer("RelativeId") >= 0;
        person = hasPerson ? profile.Integer("RelativeId") : kNoPerson;
    }
    m_profileKeyPersons.insert(key, person);
    return person;
}

void SegmentImportLoop::NoteRepeatedKey(const Match& match) {
    // The key of the line's one person who is no profile; else both keys,
    // or one where they are the same.
    const bool firstIsPerson = match.ProfileId1 == -1;
    const bool secondIsPerson = match.ProfileId2 == -1;
    QString keys;
    if (firstIsPerson != secondIsPerson)
        keys = firstIsPerson ? match.MatchKey1 : match.MatchKey2;
    else if (match.MatchKey1 == match.MatchKey2)
        keys = match.MatchKey1;
    else
        keys = match.MatchKey1 + u'~' + match.MatchKey2;
    m_repeats.NoteSegment(keys, match.Chr,
                          {match.Start_Point, match.End_Point, match.cMS, match.SNPs});
}

void SegmentImportLoop::StoreForProfiles(Match& match, const QString& line) {
    if (match.ProfileId1 != -1) {
        match.ProfileId = match.ProfileId1;
        match.ProfileName = match.ProfileName1;
        match.RelativeName = match.RelativeData.Relative_Name = match.RelativeName2;
        match.MatchKey = KeyOfRelative(match.MatchKey2, match.LineNameKey2, match.MatchSource);
        UpdateMatches(match, line, m_settings.Options, m_counts);
    }
    if (match.ProfileId2 != -1) {
        match.ProfileId = match.ProfileId2;
        match.ProfileName = match.ProfileName2;
        match.RelativeName = match.RelativeData.Relative_Name = match.RelativeName1;
        match.MatchKey = KeyOfRelative(match.MatchKey1, match.LineNameKey1, match.MatchSource);
        UpdateMatches(match, line, m_settings.Options, m_counts);
    }
}

void SegmentImportLoop::StoreRelativeForProfiles(const Match& match, const QString& line) {
    const auto store = [&](qint64 profileId, const QString& key, const QString& name) {
        if (profileId == -1) return;
        Relative relative = match.RelativeData;
        relative.PrimaryKey = key;
        relative.Relative_Name = name;
        relative.ProfileId = profileId;
        try {
            if (m_settings.Options.SkipRelatives &&
                Writer::ToRelativeId(key, match.MatchSource) != -1)
                relative.ErrorMsg = "Existing Relative Skipped";
            else if (relative.AddRelativeToDatabase(false, profileId) != -1)
                relative.ErrorMsg = kNoSegmentWord;
        } catch (const std::exception&) {
            relative.ErrorMsg = "Invalid Data";
        }
        LogWithLine(relative.ErrorMsg, line);
    };
    store(match.ProfileId1, match.MatchKey2, match.RelativeName2);
    store(match.ProfileId2, match.MatchKey1, match.RelativeName1);
}

void SegmentImportLoop::StorePairs(ImportContext& context) {
    context.ProgressRestart(m_pairs.size());
    for (Triangulation& pair : m_pairs) {
        const PairOutcome outcome = PairOutcome::Store(pair);
        if (!outcome.word.isEmpty()) App::AddToLog(outcome.word, pair.toLine(), eLogFile::AddEntry);
        context.ProgressUpdate("Triangulations");
    }
}

}  // namespace SegmentImport
