#pragma once

#include <QSet>
#include <QString>
#include <optional>

class MatchPageControls;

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

    static MainLink& Current();
    // Installs the window's link; nullptr goes back to the silent one.
    static void Install(MainLink* link);
};
