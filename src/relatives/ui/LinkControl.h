#pragma once

#include <QWidget>

class CustomTextField;

// The links panel of the relative page's About tab: the relative's e-mail
// addresses and its links per source.
class LinkControl : public QWidget {
    Q_OBJECT

  public:
    explicit LinkControl(QWidget* parent = nullptr);

    // Refills the panel's source choices.
    void LoadSources();
    // Makes the panel show the relative's links.
    void LoadRelativeLinks(qint64 relativeId, bool convertedLinks);
    // Store the family-tree link and the current profile's DNA-profile link of
    // the sources chosen in the panel; nothing without a chosen source.
    void SaveTreeLink(bool showMessage);
    void SaveProfileLink(bool showMessage);
    // Empties the panel and forgets its relative and its pending edits; no database access.
    void ClearLinkControl();

    // The relative's e-mail addresses, separated by ";".
    CustomTextField* const Email;

    bool FTChanged = false;
    bool ProfileLinkChanged = false;
    bool IgnoreSelection = false;
    qint64 RelativeId = -1;
    qint64 LastFTCode = -1;
    qint64 LastProfileCode = -1;

  signals:
    // The e-mail addresses were changed.
    void EmailChanged();
};
