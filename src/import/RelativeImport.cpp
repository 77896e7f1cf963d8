/*
 * Turns each line of a relative list into a Relative and stores it, or logs why it was refused.
 * FormatRelative splits the line at "~", and Parse applies the template's pairs of key and column
 * before it runs the checks. ErrorMsg steers the path: while it is empty the line goes on, and a
 * word in it means refusal and ends up in the log. Accepted lines are also noted by key before
 * they are stored, so that a key coming back with a different line is reported.
 */
#include "import/RelativeImport.h"

#include <optional>

#include "app/App.h"
#include "common/Names.h"
#include "common/Sides.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "import/MyHeritageIds.h"
#include "import/RelativeFields.h"
#include "records/ImportItem.h"
#include "records/WriterSession.h"

namespace RelativeImport {

namespace {

using eLogFile = App::eLogFile;
using ImportFields::FieldAt;

bool Equals(const QString& text, const QString& other) {
    return text.compare(other, Qt::CaseInsensitive) == 0;
}

// Key 26, then the checks that may refuse the line at once.
void SetKey(Relative& relative, const QString& field, const Settings& settings) {
    // The look-ups below use this key together with DataSource, which Parse sets before it applies
    // any pair.
    relative.PrimaryKey = MyHeritageIds::RelativeKey(field, settings.MatchSource);
    if (Equals(settings.MatchSource, "Archived")) relative.Archived_URL = relative.PrimaryKey;
    // The writer reads the row back as the session's last one.
    relative.Id = Writer::FirstKeyRow(relative.PrimaryKey, relative.DataSource, false).relativeId;
    // Id is -1 when no relative holds the key. With SkipRelatives a stored relative is refused at
    // once; otherwise isPrimaryKey decides, for new and stored keys alike.
    if (relative.Id != -1 && settings.Options.SkipRelatives)
        relative.ErrorMsg = "Existing Relative Skipped";
    else if (!Writer::isPrimaryKey(relative.PrimaryKey, relative.DataSource,
                                   settings.Options.UsePrimaryKey))
        relative.ErrorMsg = "Skipped Other Relative";
}

// Key 27: a key taken from the name column is the name filtered.
void SetName(Relative& relative, const QString& field, const Settings& settings) {
    relative.Relative_Name = field;
    // This comparison needs the key column to have been applied already. It also has to come
    // before the kit is added below: with the key "A1" the name "Ann" becomes "Ann (A1)", which
    // would no longer equal a key taken from the name.
    if (Equals(relative.PrimaryKey, field)) relative.PrimaryKey = Globals::toFilteredName(field);
    if (!field.isEmpty() && settings.Options.AddGedMatchKits &&
        Equals(settings.MatchSource, "GedMatch"))
        relative.Relative_Name = field + " (" + relative.PrimaryKey + ")";
}

// Key 50.
void SetSecondaryKey(Relative& relative, const QString& field) {
    // Compares with the name as set so far, so the name column has to be applied first for a
    // secondary key taken from it to be filtered.
    relative.SecondaryKey = Equals(field, relative.Relative_Name)
                                ? Globals::toFilteredName(relative.Relative_Name)
                                : field;
}

void ApplyPair(Relative& relative, qint64 key, qint64 fieldIndex, const QStringList& fields,
               const Settings& settings) {
    // Reads the column only when a case calls it, so a pair whose key is not handled cannot fail
    // on its column.
    const auto field = [&] { return FieldAt(fields, fieldIndex); };
    switch (key) {
        case 26:
            SetKey(relative, field(), settings);
            return;
        case 27:
            SetName(relative, field(), settings);
            return;
        case 28:
            relative.Contact_Name = Globals::toFilteredName(field());
            return;
        case 32:
            relative.Ethnicity = Relative::FormatEthnicity(field());
            return;
        case 36:
            relative.ProfileKey = field();
            relative.ProfileId = Writer::ToProfileId(relative.ProfileKey);
            return;
        case 38:
            relative.Short_Note = field();
            return;
        case 39:
            relative.OtherLink = field();
            return;
        case 47:
            relative.Side = Globals::ToSideCode(field());
            return;
        case 50:
            SetSecondaryKey(relative, field());
            return;
        case ImportItem::UserDefinedKey:
            relative.UserDefined = field();
            return;
        default:
            // The result is dropped on purpose: a key that is unknown here too changes nothing and
            // is no error.
            RelativeFields::SetCommonField(relative, key, field);
    }
}

// The header lines of the company files, and the smallest archived total; a
// later check that holds replaces the word of an earlier one.
void CheckSource(Relative& relative, const Settings& settings) {
    const QString& source = settings.MatchSource;
    const QString& name = relative.Relative_Name;
    const auto titleRowIf = [&relative](bool holds) {
        if (holds) relative.ErrorMsg = "Title Row";
    };
    if (Equals(source, "23andMe")) {
        titleRowIf(Equals(name, "Name"));
        titleRowIf(Equals(name, "Display Name"));
    } else if (Equals(source, "FTDNA")) {
        titleRowIf(Equals(relative.Email, "E-mail"));
    } else if (Equals(source, "GedMatch")) {
        titleRowIf(Equals(name, "Name"));
    } else if (Equals(source, "Archived")) {
        titleRowIf(Equals(name, "name"));
        titleRowIf(Equals(relative.PrimaryKey, "matchid"));
        // With a minimum of 8 a total of 5 is refused, while 8 passes. A total of 0, which an
        // empty column also leaves, is not checked.
        if (relative.TotalCMS > 0 && relative.TotalCMS < settings.Options.ImportCMS)
            relative.ErrorMsg = "< Minimum cMs";
    }
}

void Parse(Relative& relative, const QStringList& fields, const Settings& settings) {
    relative.DataSource = Globals::ToMatchSourceCode(settings.MatchSource);
    if (settings.InputColumns.isEmpty()) {
        relative.ErrorMsg = "Bad Template";
        return;
    }
    ImportFields::ForEachField(settings.InputColumns, [&](qint64 key, qint64 fieldIndex) {
        // A refusal by the key checks leaves the later pairs unapplied.
        if (relative.ErrorMsg.isEmpty()) ApplyPair(relative, key, fieldIndex, fields, settings);
    });
    // Returns before the later checks, which would otherwise replace the word that the key checks
    // gave.
    if (!relative.ErrorMsg.isEmpty()) return;
    // A GedMatch kit without a name is stored under the kit.
    if (relative.Relative_Name.isEmpty() && Equals(settings.MatchSource, "GedMatch"))
        relative.Relative_Name = relative.PrimaryKey;
    CheckSource(relative, settings);
    if (relative.Relative_Name.isEmpty()) relative.ErrorMsg = "Name Blank";
    // Comes last so that it wins: a line with neither name nor key is logged as "Key Blank", even
    // where a title row or a blank name was found before.
    if (relative.PrimaryKey.isEmpty()) relative.ErrorMsg = "Key Blank";
}

// The line as the import reads it.
QString Unescaped(const QString& line) {
    // A line without an ampersand spares the search that ignores case.
    return line.contains(u'&') ? QString(line).remove("&amp;", Qt::CaseInsensitive) : line;
}

}  // namespace

Relative FormatRelative(const QString& line, const Settings& settings) {
    Relative relative;
    try {
        // Empty fields are kept, so the column numbers of the template stay right: "a~~b" has
        // three fields.
        QStringList fields = line.split('~');
        for (QString& field : fields) field = Globals::RemoveDoubleSpaces(field);
        if (fields.size() < settings.MinimumColumnCount) {
            relative.ErrorMsg = "Too few columns";
            return relative;
        }
        Parse(relative, fields, settings);
    } catch (const DatabaseError& error) {
        // A key that could not be looked up is not taken for a new one.
        relative.ErrorMsg = Writer::FailureWord("FormatRelative", error);
    } catch (const std::exception&) {
        relative.ErrorMsg = "FormatRelative bad data";
    }
    return relative;
}

void RelativeImportLoop::Run(ImportContext& context) {
    // The options of the snapshot replace those that the settings were built with, so the whole
    // run works with one set of them.
    m_settings.Options = context.Snapshot().Options;
    m_currentLine.clear();
    // Starts afresh, so that keys of an earlier run of the same loop are not taken for repeats.
    m_repeats = {};
    const Utf8Lines& lines = context.Snapshot().Lines;
    m_repeats.Reserve(lines.size());
    ImportFields::RunOrAbort(m_currentLine, [&] {
        for (qsizetype number = 0; number < lines.size(); ++number) {
            ImportLine(lines, number);
            context.ProgressUpdate("Relatives");
        }
    });
}

void RelativeImportLoop::ImportLine(const Utf8Lines& lines, qsizetype number) {
    const QString line = lines.at(number);
    // The line is parsed without its "&amp;", but the log below gets it as it was read.
    m_currentLine = Unescaped(line);
    Relative relative = FormatRelative(m_currentLine, m_settings);
    if (relative.ErrorMsg.isEmpty()) {
        // The whole line counts as the key's values, so a difference in any column is reported.
        // The first line is unescaped in the same way; otherwise an identical line with "&amp;" in
        // it would seem to differ.
        m_repeats.Note(relative.PrimaryKey, m_currentLine, number,
                       [&lines](qsizetype first) { return Unescaped(lines.at(first)); });
        const Profile* profile = m_settings.CurrentProfile.get();
        // Without a current profile, or with one whose id is negative, the writer gets no profile
        // id.
        const std::optional<qint64> currentProfileId =
            profile && profile->Id >= 0 ? std::optional<qint64>(profile->Id) : std::nullopt;
        // The writer logs "Added" or "Updated" itself.
        if (relative.AddRelativeToDatabase(false, currentProfileId) != -1) return;
    }
    // Reached by lines refused in parsing and by those for which the writer returned -1.
    App::AddToLog(relative.ErrorMsg, line, eLogFile::AddEntry);
}

}  // namespace RelativeImport
