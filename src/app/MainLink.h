#pragma once

#include <QSet>
#include <QString>
#include <optional>

class MatchPageControls;

// What one committed write changed, for the pages that show it.
struct RecordChanges {
    enum Kind : unsigned {
        Fields = 1,        // a relative's own columns
        Segments = 2,      // its DNA segments
        Notes = 4,         // its MRCA note, profile notes or research notes
        ProfileLinks = 8,  // its links to profiles (a new relative, a merge, a detach)
        Sources = 16,      // the Sources table
        ProfileTree = 32,  // the trees of profileIds
        GroupNames = 64,   // group names or colours: the GroupNames rows or a column naming groups
        NameForm = 128,    // how every name and key is shown: the privacy option was switched
    };
    unsigned kinds = 0;
    QSet<qint64> relativeIds = {};
    // The write went over every relative's rows (a routine, a bulk command).
    bool allRelatives = false;
    QSet<qint64> profileIds = {};
    // The page that made the write and shows it already; it is not told.
    const void* writer = nullptr;

    bool Has(Kind kind) const { return (kinds & kind) != 0; }
    bool Touches(qint64 relativeId) const {
        return relativeId >= 0 && (allRelatives || relativeIds.contains(relativeId));
    }
    // Tells the link once the writer's transaction has ended, or at once outside one.
    void Tell() const;
};

// What the application core asks of the main window. The main window installs
// itself as the link; without a window (tests, start-up before the window) the
// calls do nothing, except for the core work that a call names.
class MainLink {
public:
    virtual ~MainLink() = default;

    virtual void SetTitle(const QString& title) { (void)title; }
    virtual void SetVersionFooter(const QString& text) { (void)text; }
    virtual void SetStatus(const QString& text) { (void)text; }
    virtual void ClearCurrentProfile() {}
    // A relative was added: the relative list page resets when the import summary closes.
    virtual void SetResetRelativeList() {}
    // The group-name choices of the relative page and its MRCA panel.
    virtual void LoadGroupNames() {}
    virtual void LoadProfileNames() {}
    // Rebuilds App::SourceList from the Sources table; the window also refills
    // its source choices.
    virtual void LoadSources();
    virtual void AddImportMenu() {}
    virtual void LoadOptionsPage() {}
    virtual void DisplayVersionMsg() {}
    // Turns the persons that a GEDCOM import left staged into the profiles' trees.
    virtual void UpgradeAncestors();
    virtual void StartTimers() {}
    virtual void InstallMenuBar() {}
    // The relative page saves its pending edits (asking first when the
    // options say so and noQuestion is false); false when a save failed and
    // the edits stay pending.
    virtual bool CheckForChange(bool noQuestion) {
        (void)noQuestion;
        return true;
    }
    // The chromosome browser page, or nullptr while there is none.
    virtual MatchPageControls* MatchPage() { return nullptr; }
    // The Id of the current profile; nullopt while no profile has been made current.
    virtual std::optional<qint64> CurrentProfileId() const { return std::nullopt; }
    // Makes the stored profile with this Id current; no such profile changes nothing.
    virtual void SetCurrentProfile(qint64 id) { (void)id; }
    // Selects the profile's row in the profile selector, when it lists it.
    virtual void SetProfile(qint64 id) { (void)id; }
    // Relatives were deleted or merged away: the relative list page drops their
    // rows, the relative page forgets the one it shows and the profile page
    // takes its profile's person again. Called once per command, after its commit.
    virtual void RemoveRelatives(const QSet<qint64>& relativeIds) { (void)relativeIds; }
    // Records were changed by a committed write: every page that shows one of
    // them reloads it, or reloads before it next writes or shows it. Called
    // once per write through RecordChanges::Tell. Without a window only the
    // source list is read again.
    virtual void RecordsChanged(const RecordChanges& changes);

    static MainLink& Current();
    // Installs the window's link; nullptr goes back to the silent one.
    static void Install(MainLink* link);
};
