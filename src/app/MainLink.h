#pragma once

#include <QString>

// What the application core asks of the main window. The main window installs
// itself as the link; without a window (tests, start-up before the window) the
// calls do nothing.
class MainLink {
public:
    virtual ~MainLink() = default;

    virtual void SetTitle(const QString& title) { (void)title; }
    virtual void SetVersionFooter(const QString& text) { (void)text; }
    virtual void SetStatus(const QString& text) { (void)text; }
    virtual void ClearCurrentProfile() {}
    // The group-name choices of the relative page and its MRCA panel.
    virtual void LoadGroupNames() {}
    virtual void LoadProfileNames() {}
    virtual void LoadSources() {}
    virtual void AddImportMenu() {}
    virtual void LoadOptionsPage() {}
    virtual void DisplayVersionMsg() {}
    virtual void UpgradeAncestors() {}
    virtual void StartTimers() {}
    virtual void InstallMenuBar() {}

    static MainLink& Current();
    // Installs the window's link; nullptr goes back to the silent one.
    static void Install(MainLink* link);
};
