#pragma once

#include <QWidget>
#include <optional>

#include "ui/ProportionalResizer.h"

class CustomButton;
class CustomPopupMenu;
class CustomTextField;
class QLabel;
class QPushButton;
class RelativeContainer;
class ScalingFrame;

// The links panel of the relative page's About tab: the relative's e-mail
// addresses, its family-tree link per source and its DNA-profile link per
// profile and source, one of each shown at a time as the source popups choose.
class LinkControl : public QWidget {
    Q_OBJECT

  public:
    explicit LinkControl(QWidget* parent = nullptr);

    // Refills both source popups with the sources and selects their first rows.
    void LoadSources();
    // Makes the relative current and shows its tree link (one beginning with
    // "http" first) and the current profile's DNA-profile link; writes nothing:
    // old link columns are converted when the database opens.
    void LoadRelativeLinks(qint64 relativeId, bool convertedLinks);
    // Show the stored link of the source and select the source's row; nothing
    // while IgnoreSelection is set.
    void SetFTLink(qint64 sourceCode, qint64 relativeId);
    void SetProfileLink(qint64 sourceCode, qint64 relativeId, qint64 profileId);
    // Store the typed link under the selected source (a profile link for the
    // profile shown when the relative was loaded; an empty one removes it).
    // False after a failed write (reported): the flag and the text stay.
    // Without a relative nothing is stored: the user is told so, the flag is
    // dropped and the result is false.
    bool SaveTreeLink(bool showMessage);
    bool SaveProfileLink(bool showMessage);
    // Empties and disables the panel and forgets its relative and its pending
    // edits; no database access. Loading a relative enables it again.
    void ClearLinkControl();

    // Link fields
    void TestingProfile_TextChange();
    void TestingProfile_KeyUp(const QString& key);
    void FamilyTree_KeyUp(const QString& key);
    QStringList TestingProfile_ConstructContextualMenu() const;
    bool TestingProfile_ContextualMenuAction(const QString& item);
    QStringList FamilyTree_ConstructContextualMenu() const;
    bool FamilyTree_ContextualMenuAction(const QString& item);
    // A source switch first stores a pending edit under the source shown before.
    void FTSourceList_Change();
    void ProfileSourceList_Change();
    void btnProfile_MouseUp();
    void btnFamilyTree_MouseUp();

    // E-mail addresses
    void Email_KeyUp(const QString& key);
    QStringList Email_ConstructContextualMenu() const;
    bool Email_ContextualMenuAction(const QString& item);
    // Puts the form letter on the clipboard, hands it to the mail program for
    // the addresses, and marks the relative as e-mailed today.
    void btnEmail_MouseUp();
    // Lists on the relative page every relative that holds one of the addresses.
    void btnSearch2_Action();

    ScalingFrame* const Rectangle13;
    QLabel* const RelativeName7;
    // The relative's e-mail addresses, separated by ";".
    CustomTextField* const Email;
    QPushButton* const btnSearch2;
    CustomButton* const btnEmail;
    QLabel* const RelativeName6;
    QLabel* const RelativeName8;
    CustomTextField* const FamilyTree;
    CustomPopupMenu* const FTSourceList;
    CustomButton* const btnFamilyTree;
    QLabel* const RelativeName5;
    QLabel* const RelativeName9;
    CustomTextField* const TestingProfile;
    CustomPopupMenu* const ProfileSourceList;
    CustomButton* const btnProfile;

    bool FTChanged = false;
    bool ProfileLinkChanged = false;
    bool IgnoreSelection = false;
    qint64 RelativeId = -1;
    qint64 LastFTCode = -1;
    qint64 LastProfileCode = -1;

  signals:
    // The e-mail addresses were changed.
    void EmailChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    void ConnectMenus();
    static RelativeContainer& Page();
    // The source code of the popup's selected row; nullopt without one.
    static std::optional<qint64> SelectedSource(const CustomPopupMenu* popup);
    // Selects the popup's row of the source, as the panel's own choice.
    void SelectSource(CustomPopupMenu* popup, qint64 sourceCode);
    // The one store of a typed link under a source; false after a reported
    // failure and, with nothing stored, without a relative.
    bool StoreTreeText(qint64 sourceCode);
    bool StoreProfileText(qint64 sourceCode);
    static bool NothingToSaveInto(bool& changed, const QString& link);
    // Shows the text as the link stored, which no edit differs from yet.
    void ShowTreeLink(const QString& text);
    void ShowProfileLink(const QString& text);
    static QString ShownLink(const QString& link);
    // Shows the text that the member of the shown link already holds.
    static void ShowLink(CustomTextField* field, const QString& shown);
    // The links that the "Go" buttons open: under the privacy option the
    // stored ones behind the disguises, else what the fields hold.
    QString TreeLink() const;
    QString ProfileLink() const;
    bool DeleteLink(qint64 profileId, const CustomPopupMenu* popup, const QString& type);
    static void PasteInto(CustomTextField* field);
    static void Open(const QString& address, const QString& message);
    // The addresses of the relative: under the privacy option the stored ones.
    QString Addresses() const;

    ProportionalResizer m_resizer;
    // The texts of the links as shown from the database or last stored.
    QString m_shownTreeLink;
    QString m_shownProfileLink;
    // The links as stored, which the fields show disguised under the privacy option.
    QString m_treeLink;
    QString m_profileLink;
    // The profile whose DNA-profile links the panel shows and stores.
    qint64 m_linkProfileId = -1;
};
