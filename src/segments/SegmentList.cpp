#include "segments/SegmentList.h"

#include <QSet>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>

#include "app/App.h"
#include "common/Conversions.h"
#include "common/Dates.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/Overlap.h"
#include "common/RelativeStatus.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"

namespace {

using namespace Globals;

// The columns of the one query, in this order; the relative's last four only
// where the query joins the relatives.
enum Field : int {
    fId,
    fProfileId,
    fRelativeId,
    fSource,
    fSide,
    fGroup,
    fChr,
    fStart,
    fEnd,
    fCMs,
    fHidden,
    fPaternalMRCA,
    fMaternalMRCA,
    fDateAdded,
    fHasRelative,
    fRelativeName,
    fStatus,
    fShortNote,
};

const char* const kSegmentColumns =
    "SELECT m.Id, m.ProfileId, m.RelativeId, m.Match_Source, m.Side, m.Grp, m.Chr, "
    "m.Start_Point, m.End_Point, m.cMs, m.isHidden, m.Paternal_MRCA, m.Maternal_MRCA, "
    "m.Date_Added";
const char* const kJoinedRelative =
    ", r.Id IS NOT NULL, r.Relative_Name, r.Status, r.Short_Note "
    "FROM Matches m LEFT JOIN Relatives r ON r.Id = m.RelativeId WHERE ";
const char* const kWithoutRelative = " FROM Matches m WHERE ";

// A whole chromosome lists most relatives, each with many segments: their
// values are read in one pass over the relatives instead of a join for every
// segment. The other modes list a few segments and join their relatives.
bool ListsWholeChromosome(qint64 mode) {
    return mode == eSelectBy::ProfileChromosome || mode == eSelectBy::UniqueToProfile;
}

// The engine's limit on bound values is 999; a surname search's relatives are
// asked for in parts below it.
constexpr qsizetype kIdsPerQuery = 500;

struct Selection {
    QString where;
    QVariantList values;
};

QString Placeholders(qsizetype count) {
    QStringList marks(count, QStringLiteral("?"));
    return marks.join(',');
}

QVector<Selection> SelectionsOf(const SegmentListRequest& request) {
    using namespace eSelectBy;
    switch (request.mode) {
        case ProfileChromosome:
        case UniqueToProfile:
            return {{"m.ProfileId = ? AND m.Chr = ? ORDER BY m.Chr, m.Start_Point, m.End_Point",
                     {request.profileId, request.chromosome}}};
        case Overlapping:
        case Triangulations:
        case ICWOnSegment:
        case NotICW:
            return {
                {"m.ProfileId = ? AND m.Chr = ? AND m.Start_Point < ? AND m.End_Point > ? "
                 "ORDER BY m.Start_Point, m.End_Point",
                 {request.profileId, request.chr, RoundToTenth(request.end),
                  RoundToTenth(request.start)}}};
        case NameSearch:
            return {{"NameKey(m.Relative_Name) LIKE ? ESCAPE '\\' ORDER BY m.Id",
                     {NameSearchPattern(NameKey(request.searchText))}}};
        case SurnameSearch: {
            QVector<Selection> parts;
            for (qsizetype first = 0; first < request.relatives.size(); first += kIdsPerQuery) {
                const QVector<qint64> ids = request.relatives.mid(first, kIdsPerQuery);
                Selection part{"m.RelativeId IN (" + Placeholders(ids.size()) + ") ORDER BY m.Id",
                               {}};
                for (const qint64 id : ids) part.values.append(id);
                parts.append(part);
            }
            return parts;
        }
        default:
            return {};
    }
}

// Number pattern "##0.0". The positions and centimorgans of every row go
// through here, so the common case is written by hand; a value whose tenths
// lie close to a rounding boundary, or that is far out of range, is left to
// the exact conversion.
QString OneDecimal(double value) {
    const double tenths = std::abs(value) * 10.0;
    const double whole = std::floor(tenths);
    const double fraction = tenths - whole;
    if (!(tenths < 1e15) || std::abs(fraction - 0.5) < 1e-6) return QString::number(value, 'f', 1);
    const qint64 rounded = qint64(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    *--at = char('0' + rounded % 10);
    *--at = '.';
    qint64 left = rounded / 10;
    do {
        *--at = char('0' + left % 10);
        left /= 10;
    } while (left > 0);
    if (value < 0) *--at = '-';
    return QString::fromLatin1(at, end - at);
}

bool KeepsPreviousRowsWhenNoneFound(qint64 mode) {
    using namespace eSelectBy;
    return mode == Triangulations || mode == ICWOnSegment || mode == NotICW;
}

// Runs a small query and hands each row's statement to the reader.
void ForEachRow(const QString& sql, const QVariantList& values,
                const std::function<void(const Statement&)>& read) {
    Statement statement(*App::db, sql);
    statement.Bind(values);
    while (statement.Step()) read(statement);
}

QSet<qint64> IdSet(const QString& sql, const QVariantList& values = {}) {
    QSet<qint64> ids;
    ForEachRow(sql, values, [&](const Statement& row) { ids.insert(row.Integer(0)); });
    return ids;
}

// A relative's stored values that its segments show or are filtered by.
struct StoredRelative {
    bool isStored = false;  // false for a segment whose relative is missing
    qint64 status = 0;
    QString name;
    QString shortNote;
};

// What the rows need besides their own columns, each read in one query.
struct Lookups {
    // Every relative, for the modes that list a whole chromosome.
    std::optional<QHash<qint64, StoredRelative>> relatives;
    QHash<qint64, QString> initials;
    QSet<qint64> withTree;
    // For the chosen source: per relative with match keys, whether one is of that source.
    QHash<qint64, bool> keyOfSource;
    // Relatives linked to another profile (mode 10).
    QSet<qint64> ofOtherProfiles;
    // The reference relative's ICW partners (modes 3 and 4) or triangulation partners (mode 2).
    QSet<qint64> partners;
    // The current profile's own notes, by relative.
    QHash<qint64, QString> profileNotes;
};

Lookups ReadLookups(const SegmentListRequest& request) {
    using namespace eSelectBy;
    Lookups lookups;
    if (ListsWholeChromosome(request.mode)) {
        lookups.relatives.emplace();
        ForEachRow(QString("SELECT Id, Relative_Name, Status, %1 FROM Relatives")
                       .arg(request.displayNotes ? "Short_Note" : "NULL"),
                   {}, [&](const Statement& row) {
                       lookups.relatives->insert(row.Integer(0),
                                                 {true, row.Integer(2), row.Text(1), row.Text(3)});
                   });
    }
    ForEachRow("SELECT Id, Profile_Initials FROM Profiles", {},
               [&](const Statement& row) { lookups.initials.insert(row.Integer(0), row.Text(1)); });
    lookups.withTree = IdSet("SELECT DISTINCT RelativeId FROM Ahnentafel WHERE Sequence = 1");
    if (request.toolbar.sourceCode > 0) {
        ForEachRow("SELECT RelativeId, max(MatchSource = ?) FROM MatchKeys GROUP BY RelativeId",
                   {request.toolbar.sourceCode}, [&](const Statement& row) {
                       lookups.keyOfSource.insert(row.Integer(0), row.Integer(1) != 0);
                   });
    }
    if (request.mode == UniqueToProfile) {
        lookups.ofOtherProfiles = IdSet(
            "SELECT DISTINCT RelativeId FROM RelativeToProfile WHERE IFNULL(ProfileId, 0) <> ?",
            {request.profileId});
    }
    if (request.mode == ICWOnSegment || request.mode == NotICW) {
        const QVector<qint64> icw = ToICW(request.relativeId);
        lookups.partners = QSet<qint64>(icw.begin(), icw.end());
        // The list holds the relatives paired with the reference relative, not itself.
        lookups.partners.remove(request.relativeId);
    }
    if (request.mode == Triangulations)
        lookups.partners =
            TriangulatedPartners(request.relativeId, request.chr, request.start, request.end);
    if (request.displayNotes) {
        // The pair's first row decides, as for a single relative.
        ForEachRow(
            "SELECT RelativeId, MRCA_Note, Specific_Note FROM RelativeToProfile WHERE ProfileId = "
            "? ORDER BY Id",
            {request.profileId}, [&](const Statement& row) {
                const qint64 relative = row.Integer(0);
                if (lookups.profileNotes.contains(relative)) return;
                lookups.profileNotes.insert(relative,
                                            row.Integer(2) ? "~" + row.Text(1) : QString());
            });
    }
    return lookups;
}

// The texts of small numbers (chromosomes, source and status codes), each
// made once.
class SmallNumberTexts {
  public:
    explicit SmallNumberTexts(QString (*make)(qint64)) : m_make(make) {}

    QString Text(qint64 number) {
        if (number < 0 || number >= kSmall) return m_make(number);
        QString& text = m_texts[number];
        if (text.isNull()) text = m_make(number);
        return text;
    }

  private:
    static constexpr qint64 kSmall = 64;
    QString (*m_make)(qint64);
    QString m_texts[kSmall];
};

// Keeps the values of the rows that pass, sharing the texts that repeat from
// row to row.
class RowBuilder {
  public:
    RowBuilder(const SegmentListRequest& request, const Lookups& lookups)
        : m_request(request), m_lookups(lookups) {}

    std::optional<SegmentListRow> Build(const Statement& row) {
        const qint64 relativeId = row.Integer(fRelativeId);
        const int slot = Slot(row, relativeId);
        const QString& status = m_statuses.at(slot);
        SegmentFacts facts{Side(row.Utf8(fSide)),
                           row.Integer(fHidden) != 0,
                           row.Double(fCMs),
                           row.Integer(fSource),
                           false,
                           std::nullopt,
                           status};
        if (m_request.toolbar.sourceCode > 0) {
            facts.isCombined = IsCombined(facts.source);
            const auto key = m_lookups.keyOfSource.constFind(relativeId);
            if (key != m_lookups.keyOfSource.constEnd()) facts.hasKeyOfSource = *key;
        }
        if (!PassesToolbar(facts, m_request.toolbar) || !PassesMode(row, relativeId))
            return std::nullopt;
        return SegmentListRow{row.Integer(fId),
                              row.Integer(fProfileId),
                              row.Integer(fChr),
                              facts.source,
                              row.Double(fStart),
                              row.Double(fEnd),
                              facts.cMs,
                              slot,
                              facts.side,
                              Shared(m_groups, row.Utf8(fGroup)),
                              status,
                              row.Text(fPaternalMRCA),
                              row.Text(fMaternalMRCA),
                              Days(row)};
    }

    QVector<SegmentListRelative> TakeRelatives() { return std::move(m_relatives); }

  private:
    bool PassesMode(const Statement& row, qint64 relativeId) const {
        using namespace eSelectBy;
        switch (m_request.mode) {
            case UniqueToProfile:
                return !m_lookups.ofOtherProfiles.contains(relativeId);
            case ICWOnSegment:
                return m_lookups.partners.contains(relativeId);
            case NotICW:
                return !m_lookups.partners.contains(relativeId);
            case Overlapping:
                return isOverlap(m_request.chr, m_request.start, m_request.end, row.Double(fStart),
                                 row.Double(fEnd));
            case Triangulations:
                return relativeId == m_request.relativeId ||
                       m_lookups.partners.contains(relativeId);
            default:
                return true;
        }
    }

    // The one text of every spelling of a side or a group.
    static QString Shared(QHash<QByteArray, QString>& texts, QByteArrayView utf8) {
        const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
        auto found = texts.constFind(key);
        if (found != texts.constEnd()) return *found;
        return *texts.insert(QByteArray(utf8.data(), utf8.size()), QString::fromUtf8(utf8));
    }

    // Side codes are single letters as a rule.
    QString Side(QByteArrayView utf8) {
        if (utf8.size() != 1) return Shared(m_sides, utf8);
        QString& side = m_oneLetterSides[uchar(utf8.front())];
        if (side.isNull()) side = QString::fromUtf8(utf8);
        return side;
    }

    // The relative's stored values: from the relatives read whole, or from
    // the joined columns of the row.
    StoredRelative Stored(const Statement& row, qint64 relativeId) const {
        if (m_lookups.relatives) return m_lookups.relatives->value(relativeId);
        return {row.Integer(fHasRelative) != 0, row.Integer(fStatus), row.Text(fRelativeName),
                m_request.displayNotes ? row.Text(fShortNote) : QString()};
    }

    // The place of the relative's texts and status, made at the relative's first segment.
    int Slot(const Statement& row, qint64 relativeId) {
        auto found = m_relativeSlots.constFind(relativeId);
        if (found != m_relativeSlots.constEnd()) return *found;
        const StoredRelative relative = Stored(row, relativeId);
        m_relatives.append({relativeId, relative.name, QString::number(relativeId),
                            Note(relative, relativeId),
                            BooleanToString(m_lookups.withTree.contains(relativeId))});
        m_statuses.append(relative.isStored ? m_statusNames.Text(relative.status) : QString());
        return *m_relativeSlots.insert(relativeId, int(m_relatives.size()) - 1);
    }

    bool IsCombined(qint64 code) {
        auto found = m_combined.find(code);
        if (found == m_combined.end())
            found = m_combined.insert(
                code, ToMatchSource(code, false).compare("Combined", Qt::CaseInsensitive) == 0);
        return *found;
    }

    QString Note(const StoredRelative& relative, qint64 relativeId) const {
        if (!m_request.displayNotes) return {};
        const QString own = m_lookups.profileNotes.value(relativeId);
        return own.isEmpty() ? relative.shortNote : own;
    }

    // Many segments share the text of their adding date.
    QString Days(const Statement& row) {
        const QByteArrayView date = row.Utf8(fDateAdded);
        const QByteArray key = QByteArray::fromRawData(date.data(), date.size());
        auto found = m_days.constFind(key);
        if (found != m_days.constEnd()) return *found;
        const QString days = QString::number(DaysApart(QString::fromUtf8(date), m_request.now));
        m_days.insert(QByteArray(date.data(), date.size()), days);
        return days;
    }

    const SegmentListRequest& m_request;
    const Lookups& m_lookups;
    SmallNumberTexts m_statusNames{&ToStatusName};
    QString m_oneLetterSides[256];
    QHash<qint64, bool> m_combined;
    QHash<QByteArray, QString> m_days;
    QHash<QByteArray, QString> m_sides;
    QHash<QByteArray, QString> m_groups;
    QHash<qint64, int> m_relativeSlots;
    // The status name of each relative, by its place.
    QStringList m_statuses;
    QVector<SegmentListRelative> m_relatives;
};

void ResolveGroupColors(SegmentList& list) {
    for (const SegmentListRow& row : std::as_const(list.rows)) {
        const QString& group = row.group;
        if (!list.groupColors.contains(group))
            list.groupColors.insert(group, GroupColorForPainting(group, 0));
    }
}

}  // namespace

QString SegmentNoteText(const QString& note) {
    QString text = note;
    text.replace('\n', '/').replace('\r', '/');
    const qsizetype mark = text.indexOf('~');
    if (mark >= 0) text.remove(mark, 1);
    return ToPrivitizedName(text);
}

QStringList SegmentList::Cells(qsizetype row) const {
    const SegmentListRow& segment = rows.at(row);
    const SegmentListRelative& relative = relatives.at(segment.relative);
    return {initials.value(segment.profileId),
            ToPrivitizedName(relative.name),
            segment.side,
            segment.group,
            QString::number(segment.chr),
            OneDecimal(segment.start),
            OneDecimal(segment.end),
            OneDecimal(segment.cMs),
            segment.status,
            segment.source == 0 ? QString() : QString::number(segment.source),
            displayNotes ? SegmentNoteText(relative.note) : QString(),
            relative.idText,
            segment.paternalMRCA,
            segment.maternalMRCA,
            segment.days,
            relative.hasTree};
}

QString NameSearchPattern(const QString& text) {
    if (!text.contains('%')) return '%' + LikeLiteral(text) + '%';
    QString pattern = text;
    return pattern.replace('\\', "\\\\").replace('_', "\\_");
}

SegmentList ReadSegmentList(const SegmentListRequest& request) {
    SegmentList list = ReadSegmentListQuietly(request);
    if (!list.failure) return list;
    myDatabaseException("App.GetData", *list.failure, false);
    return SegmentList{};
}

qint64 WholeChromosomeSegments(const SegmentListRequest& request) {
    if (!ListsWholeChromosome(request.mode) || !App::isConnected || !App::db) return 0;
    try {
        Statement count(*App::db, "SELECT count(*) FROM Matches WHERE ProfileId = ? AND Chr = ?");
        count.Bind({request.profileId, request.chromosome});
        return count.Step() ? count.Integer(0) : 0;
    } catch (const DatabaseError&) {
        return 0;  // the reading that follows meets the failure and reports it
    }
}

SegmentList ReadSegmentListQuietly(const SegmentListRequest& request) {
    SegmentList list;
    if (!App::isConnected || App::isClosing || !App::db) return list;
    if (request.mode == eSelectBy::NameSearch && request.searchText.isEmpty()) {
        list.outcome = SegmentList::Outcome::Unchanged;
        return list;
    }
    const QVector<Selection> selections = SelectionsOf(request);
    if (selections.isEmpty()) return list;
    bool anyRead = false;
    Lookups lookups;
    RowBuilder builder(request, lookups);
    try {
        lookups = ReadLookups(request);
        // Held for the whole fill: the import thread waits instead of
        // interleaving its statements with every step.
        std::lock_guard lock(App::db->Mutex());
        for (const Selection& selection : selections) {
            const char* const from = lookups.relatives ? kWithoutRelative : kJoinedRelative;
            Statement statement(*App::db, kSegmentColumns + (from + selection.where));
            statement.Bind(selection.values);
            while (statement.Step()) {
                anyRead = true;
                if (std::optional<SegmentListRow> row = builder.Build(statement))
                    list.rows.append(std::move(*row));
            }
        }
    } catch (const DatabaseError& error) {
        if (!anyRead) {
            list = SegmentList{};
            list.failure = error;
            return list;
        }
        list.failedPartWay = true;
    }
    if (!anyRead) {
        if (KeepsPreviousRowsWhenNoneFound(request.mode))
            list.outcome = SegmentList::Outcome::Unchanged;
        return list;
    }
    list.outcome = SegmentList::Outcome::Listed;
    list.relatives = builder.TakeRelatives();
    list.initials = std::move(lookups.initials);
    list.displayNotes = request.displayNotes;
    ResolveGroupColors(list);
    return list;
}
