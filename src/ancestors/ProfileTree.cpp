/*
 * Adds persons to the current profile's ahnentafel tree and prunes them, with the numbers deciding
 * who is whose parent. Both adding commands look up the child's row first, derive sex, generation,
 * sides and X flags from it, fill in the texts, insert the row and then hand its surname on.
 * Removal works by number ranges within a transaction. Failures of the lookups, inserts and
 * removals are reported here, but DeleteAncestorsOf passes its errors to the caller, which must
 * supply the transaction.
 */
#include "ancestors/ProfileTree.h"

#include <limits>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace {

// The Ancestors page has no title of its own, so its reports start with " Database Error: ".
const QString kPageTitle;

// Any other value, an empty one included, counts as not a woman, so the father of a child of
// unknown sex gets no X flags.
bool IsWoman(const QString& sex) { return sex.compare("F", Qt::CaseInsensitive) == 0; }

// The child's row, reading failures reported as App::GetData reports them.
std::optional<ProfileTreeRow> ReadChild(qint64 childId) {
    try {
        return ProfileTreeRow::Read(*App::db, childId);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

// Whether the profile's tree holds the number; nullopt when that could not be read.
std::optional<bool> HoldsSeq(qint64 profileId, qint64 n) {
    try {
        Statement query(*App::db,
                        "SELECT 1 FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? LIMIT 1");
        return query.FirstInteger(profileId, n).has_value();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return std::nullopt;
    }
}

// The child row of a person other than number 1, when the database is open
// and a profile is current; number 1 needs none.
struct Above {
    qint64 profileId = -1;
    std::optional<ProfileTreeRow> child;
};

std::optional<Above> FindChild(qint64 n, qint64 childId) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId || !Globals::DatabaseReady()) return std::nullopt;
    Above above{*profileId, std::nullopt};
    // A negative childId means that no row was given. An Id of 0 or more must exist, even for
    // number 1.
    if (childId >= 0) {
        above.child = ReadChild(childId);
        if (!above.child) return std::nullopt;
    }
    // This check lets callers dereference child without testing it whenever n is not 1.
    if (n != 1 && !above.child) return std::nullopt;
    return above;
}

std::optional<qint64> InsertReported(const ProfileTreeRow& row) {
    try {
        return ProfileTreeRowInserter(*App::db).Insert(row);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kPageTitle, error, false);
        return std::nullopt;
    }
}

}  // namespace

qint64 TreeListRow::Seq() const { return Globals::LeadingInteger(Text(Number)); }

namespace ProfileTree {

bool AskIsMale() { return Globals::YesNo("Male?", "Is profile person Male?"); }

// Leaves m itself in place. It must be 1 or more: from 0 the doubling below would never pass the
// highest number.
void DeleteAncestorsOf(qint64 profileId, qint64 m) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Beyond this 2 * m would overflow, and no ancestor number fits the type.
    if (m > kMax / 2) return;
    Statement highest(*App::db, "SELECT max(Seq) FROM ProfileAhnentafel WHERE ProfileId = ?");
    const qint64 top = highest.FirstInteger(profileId).value_or(0);
    Statement level(*App::db,
                    "DELETE FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq BETWEEN ? AND ?");
    // With m = 5 and a highest number of 23 this deletes 10 to 11, then 20 to 23, and ends at 40.
    // Gaps in the tree don't stop it, as each range follows from m and not from the rows found.
    for (qint64 first = 2 * m, width = 2; first <= top; first *= 2, width *= 2) {
        // The end is tested by subtraction, because first + width - 1 could itself overflow.
        level.Run(profileId, first, width - 1 > kMax - first ? kMax : first + width - 1);
        // Leaves before the doubling in the loop header can overflow; width never exceeds first,
        // so it stays in range too.
        if (first > kMax / 2) break;
    }
}

// Counts the halvings down to 1: 13 goes to 6, 3 and 1, which gives 3. Numbers below 1 give 0.
qint64 GenerationOf(qint64 n) {
    qint64 generation = 0;
    for (; n > 1; n /= 2) ++generation;
    return generation;
}

ProfileTreeRow DeriveAncestorRow(qint64 profileId, qint64 n, const ProfileTreeRow* child,
                                 bool isMale) {
    ProfileTreeRow row;
    row.ProfileId = profileId;
    row.Seq = n;
    // Number 1 is odd and so starts as "F"; isMale corrects it below.
    row.Sex = Globals::isEven(n) ? "M" : "F";
    // The profile person stands on both sides. Maternal X is set for either sex, paternal X for a
    // woman only, since a man has no X from his father.
    if (n == 1 || !child) {
        if (isMale) row.Sex = "M";
        row.isPaternal = row.isMaternal = true;
        row.isXM = true;
        row.isXP = !isMale;
        return row;
    }
    row.Generation = child->Generation + 1;
    // Numbers 2 and 3 fix the side; everyone above inherits it from the child.
    row.isPaternal = n == 2 || (n > 3 && child->isPaternal);
    row.isMaternal = n == 3 || (n > 3 && child->isMaternal);
    // A mother passes X to a child of either sex, so each flag follows the child's flag on her own
    // side: number 5 is paternal, takes isXP from number 2 and has isXM false. A father's flags
    // are assigned only when the child's stored Sex is "F".
    if (Globals::isOdd(n)) {
        row.isXM = row.isMaternal && child->isXM;
        row.isXP = row.isPaternal && child->isXP;
    } else if (IsWoman(child->Sex)) {
        row.isXM = child->isXM;
        row.isXP = child->isXP;
    }
    return row;
}

void SetHandAddedNames(ProfileTreeRow& row, const QString& profileName,
                       const ProfileTreeRow* child) {
    if (row.Seq == 1 || !child) {
        const QString name = profileName.trimmed();
        // The last word is the surname. Without a space lastIndexOf gives -1, so the whole name is
        // taken.
        row.Surname = name.mid(name.lastIndexOf(' ') + 1);
        row.Name = row.Surname + ", " + Globals::RemoveFirst(name, row.Surname).trimmed();
        row.StandardSurname = row.Surname;
    } else if (Globals::isEven(row.Seq)) {
        // The suffixes pile up when parents are added above hand-added parents, as in "Smith,
        // John, father, father".
        row.Surname = child->Surname;
        row.Name = child->Name + ", father";
        row.StandardSurname = child->StandardSurname;
    } else {
        // Her own surname isn't known from the child, so Surname and StandardSurname stay empty
        // although Name begins with the child's.
        row.Name = child->Name + ", mother";
    }
}

void SetPastedValues(ProfileTreeRow& row, const TreeListRow& pasted) {
    row.Surname = pasted.Text(TreeListRow::Surname);
    // The placeholder also goes into Name, which keeps its "Surname, Given names" form;
    // StandardSurname is copied from its cell unchanged.
    if (row.Surname.isEmpty()) row.Surname = "_____";
    row.Name =
        row.Surname + ", " + Globals::RemoveFirst(pasted.Text(TreeListRow::Name), row.Surname);
    row.Birth_Date = pasted.Text(TreeListRow::Born);
    row.Birth_Location = pasted.Text(TreeListRow::BirthPlace);
    row.Death_Date = pasted.Text(TreeListRow::Died);
    row.Death_Location = pasted.Text(TreeListRow::DeathPlace);
    row.StandardSurname = pasted.Text(TreeListRow::StandardSurname);
}

bool AddSequence(qint64 n, qint64 childId) {
    const std::optional<Above> above = FindChild(n, childId);
    if (!above) return false;
    const std::optional<bool> present = HoldsSeq(above->profileId, n);
    // A failed read must not pass for a free number.
    if (!present) return false;
    if (*present) {
        Globals::ShowMsg(QString("Ahnentafel is already present for sequence # %1.  Make changes "
                                 "to existing item.")
                             .arg(n));
        return false;
    }
    const ProfileTreeRow* child = n == 1 ? nullptr : &*above->child;
    const bool isMale = n == 1 && AskIsMale();
    ProfileTreeRow row = DeriveAncestorRow(above->profileId, n, child, isMale);
    SetHandAddedNames(row, n == 1 ? Globals::ToProfileName(above->profileId) : QString(), child);
    if (!InsertReported(row)) return false;
    Globals::SaveMySurname(row.Surname, row.StandardSurname);
    return true;
}

// The lowest Id decides if several rows share the number. The result serves as childId for the
// adding commands, where -1 is refused for any n but 1.
qint64 GetChildId(qint64 n) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return -1;
    const std::optional<RowSet> rows = App::GetData(
        "SELECT Id FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id LIMIT 1",
        {*profileId, ChildSeq(n)});
    return rows ? rows->Integer("Id") : -1;
}

bool AddAncestorRow(qint64 n, TreeListRow& pasted, qint64 childId) {
    const std::optional<Above> above = FindChild(n, childId);
    if (!above) return false;
    const ProfileTreeRow* child = n == 1 ? nullptr : &*above->child;
    const bool isMale = n == 1 && AskIsMale();
    ProfileTreeRow row = DeriveAncestorRow(above->profileId, n, child, isMale);
    // The flags were derived from n but the stored number comes from the cell, so the two must
    // agree.
    row.Seq = pasted.Seq();
    SetPastedValues(row, pasted);
    const std::optional<qint64> id = InsertReported(row);
    if (!id) return false;
    pasted.Id = *id;
    Globals::SaveMySurname(row.Surname, row.StandardSurname);
    return true;
}

void RemoveAncestors(const TreeListRow* selected) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    // A number below 1 has no ancestors to walk: doubling it never grows.
    if (!selected || !profileId || selected->Seq() < 1) return;
    Globals::SetWaitCursor();
    try {
        Transaction removal(*App::db);
        DeleteAncestorsOf(*profileId, selected->Seq());
        Statement own(*App::db, "DELETE FROM ProfileAhnentafel WHERE Id = ?");
        // Goes by Id, so another row with the same number would stay.
        own.Run(selected->Id);
        removal.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kPageTitle, error, false);
    }
    Globals::SetPointerCursor();
}

}  // namespace ProfileTree
