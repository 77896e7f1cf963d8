/*
 * Translates the options between typed fields and the string lists kept for them. For the display
 * and import lists, a table gives the field behind each list position, and the same table drives
 * WriteList and ReadList, so both directions agree on the order. The chromosome browser's list has
 * no fields: it is read from the page's controls and the current profile, and put back onto them.
 * The Update methods fill the lists before a save; the Set methods apply them after a load.
 */
#include "app/UserOptions.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <span>
#include <variant>

#include "app/App.h"
#include "app/MainLink.h"
#include "app/MatchPageControls.h"
#include "common/Colors.h"
#include "common/Conversions.h"

namespace {

// Joins several lambdas into one callable, so that std::visit picks the one that fits the type a
// Position holds. A new alternative in Position without a lambda for it fails to compile in both
// WriteList and ReadList.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A position of the display or import list: a number or flag field, the
// ArchivedDomain text, or a reserved position written with a fixed text and
// ignored when read.
struct Reserved {};
// Stands for ArchivedDomain instead of a plain member pointer, because that text has to pass the
// address check both when written and when read.
struct Domain {};
using Position = std::variant<qint64 UserOptions::*, bool UserOptions::*, Domain, Reserved>;

// The index here is the position in the stored list, so the order is the storage format:
// ArchivedDomain is position 14, for example. An entry inserted or removed in the middle would
// make lists already saved load into the wrong fields; a new option goes at the end, and a dropped
// one becomes Reserved.
const Position kDisplayPositions[] = {
    &UserOptions::HideCMS,
    &UserOptions::HideSNPs,
    &UserOptions::MinSegmentLength,
    &UserOptions::OverlappingLength,
    &UserOptions::ShowNewDays,
    &UserOptions::HideMaxCMS,
    &UserOptions::OpeningPage,
    Reserved{},
    Reserved{},
    Reserved{},
    Reserved{},
    Reserved{},
    &UserOptions::DisplayNotes,
    &UserOptions::CalcRelationship,
    Domain{},
    &UserOptions::MinimumTotalCMS,
    &UserOptions::MinimumComparisonCms,
    &UserOptions::DisplayLongestSegment,
    &UserOptions::ProfileSpecificSearchResults,
    &UserOptions::LastRelativeId,
    &UserOptions::ShowRelativeSaveMsg,
    &UserOptions::AssumeSingleNameIsSurname,
    &UserOptions::HideWindow,
};

// Follows the same rule as the display table: the order is the storage format. Position 9 is
// reserved, and PauseImport at 12 is a number among flags.
const Position kImportPositions[] = {
    &UserOptions::ImportCMS,
    &UserOptions::ImportSNPs,
    &UserOptions::ImportXCMS,
    &UserOptions::ImportAddRelatives,
    &UserOptions::ImportFalsePositives,
    &UserOptions::LogDuplicates,
    &UserOptions::LogMerges,
    &UserOptions::ShowImportHelp,
    &UserOptions::LogSuccesses,
    Reserved{},
    &UserOptions::AddGedMatchKits,
    &UserOptions::UseMemoryJournal,
    &UserOptions::PauseImport,
    &UserOptions::ReplaceData,
    &UserOptions::SkipRelatives,
    &UserOptions::UsePrimaryKey,
};

// Gives exactly one entry per table position, reserved ones included, so that each entry lands at
// the index from which ReadList takes it.
QStringList WriteList(const UserOptions& options, std::span<const Position> positions,
                      const QString& reservedText) {
    QStringList list;
    for (const Position& position : positions) {
        list.append(std::visit(
            Overloaded{
                [&](qint64 UserOptions::*field) { return QString::number(options.*field); },
                [&](bool UserOptions::*field) { return Globals::BooleanToString(options.*field); },
                [&](Domain) {
                    // Only a checked address is stored: a "," in it would shift every
                    // later position at the next load.
                    return UserOptions::IsArchivedDomain(options.ArchivedDomain)
                               ? options.ArchivedDomain
                               : UserOptions::DefaultArchivedDomain;
                },
                [&](Reserved) { return reservedText; },
            },
            position));
    }
    return list;
}

// Entries beyond the end of the table are ignored; fields beyond the end of
// the list keep their values.
void ReadList(UserOptions& options, std::span<const Position> positions, const QStringList& list) {
    // The shorter of the two sets the limit. A display list of 13 entries ends with DisplayNotes
    // at index 12, so CalcRelationship and what follows keep their values; an empty list changes
    // nothing.
    const size_t count = std::min(size_t(list.size()), positions.size());
    for (size_t i = 0; i < count; ++i) {
        const QString& entry = list.at(qsizetype(i));
        // An entry that is present overwrites its number or flag even when it can't be read: empty
        // text gives 0 or false, not the field's default. Only a refused address leaves the old
        // value in place.
        std::visit(
            Overloaded{
                [&](qint64 UserOptions::*field) {
                    options.*field = Globals::LeadingInteger(entry);
                },
                [&](bool UserOptions::*field) { options.*field = Globals::StringToBoolean(entry); },
                [&](Domain) { options.SetArchivedDomain(entry); },
                [](Reserved) {},
            },
            positions[i]);
    }
}

// The chromosome browser's list: 14 entries.
using Box = MatchPageControls::CheckBox;
// Positions 6 to 11 belong to no control: they are written as empty texts and skipped when read.
constexpr int kMatchPageEntries = 14;
constexpr int kChromosomePosition = 0;
constexpr int kProfilePosition = 12;
// Serves both directions, so a box is read from the same position to which it was written.
constexpr std::pair<int, Box> kBoxPositions[] = {
    {1, Box::btnMaternal}, {2, Box::btnPaternal}, {3, Box::btnUnknown},
    {4, Box::btnHidden},   {5, Box::btncMs},      {13, Box::btnMaxCMS},
};

// No value means that the position has no box, and SetMatchPageOptions then passes over the entry.
std::optional<Box> BoxAt(int position) {
    for (const auto& [boxPosition, box] : kBoxPositions)
        if (boxPosition == position) return box;
    return std::nullopt;
}

// A row below 0, or one that the chooser does not have, shows chromosome 1.
void SelectChromosome(MatchPageControls& page, qint64 row) {
    if (row < 0 || !page.SelectChromosomeRow(row)) page.SelectChromosomeRow(0);
}

}  // namespace

UserOptions::UserOptions() : dbFolder(App::DataFolderPath()) {}

// Without a loaded application, a current profile and a match page, the list stays as it was, so a
// save made then keeps the earlier choices instead of blanks.
void UserOptions::UpdateMatchPageOptions() {
    MainLink& main = MainLink::Current();
    const std::optional<qint64> profileId = main.CurrentProfileId();
    const MatchPageControls* page = main.MatchPage();
    if (!App::AppLoaded || !profileId || !page) return;
    // The list gets its full size first, because the assignments below go by index and in no
    // particular order.
    MatchPageOptions = QStringList(kMatchPageEntries, QString());
    MatchPageOptions[kChromosomePosition] = QString::number(page->ChromosomeRow());
    for (const auto& [position, box] : kBoxPositions)
        MatchPageOptions[position] = Globals::BooleanToString(page->IsChecked(box));
    MatchPageOptions[kProfilePosition] = QString::number(*profileId);
}

// Entries are applied in list order, so the chromosome and the boxes at 1 to 5 come before the
// profile at 12, and btnMaxCMS comes after it. The profile is set even when there is no match
// page; a list of fewer than 13 entries leaves it alone.
void UserOptions::SetMatchPageOptions() {
    MainLink& main = MainLink::Current();
    MatchPageControls* page = main.MatchPage();
    const int count = std::min(int(MatchPageOptions.size()), kMatchPageEntries);
    for (int position = 0; position < count; ++position) {
        const QString& entry = MatchPageOptions.at(position);
        if (position == kProfilePosition) {
            const qint64 id = Globals::LeadingInteger(entry);
            main.SetCurrentProfile(id);
            main.SetProfile(id);
        } else if (!page) {
            continue;
        } else if (position == kChromosomePosition) {
            SelectChromosome(*page, Globals::LeadingInteger(entry));
        } else if (const std::optional<Box> box = BoxAt(position)) {
            page->SetChecked(*box, Globals::StringToBoolean(entry));
        }
    }
}

void UserOptions::SetDisplayOptions() {
    ReadList(*this, kDisplayPositions, DisplayOptions);
}

void UserOptions::UpdateDisplayOptions() {
    // The reserved positions 7 to 11 are filled with a colour's text, which ReadList ignores.
    DisplayOptions = WriteList(*this, kDisplayPositions, Globals::ColorToText(App::ColorBlack));
}

void UserOptions::UpdateImportOptions() {
    ImportOptions = WriteList(*this, kImportPositions, Globals::BooleanToString(true));
}

void UserOptions::SetImportOptions() {
    ReadList(*this, kImportPositions, ImportOptions);
}

bool UserOptions::IsArchivedDomain(const QString& address) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(
            "https?://[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(address).hasMatch();
}

bool UserOptions::SetArchivedDomain(const QString& address) {
    if (!IsArchivedDomain(address)) return false;
    ArchivedDomain = address;
    return true;
}
