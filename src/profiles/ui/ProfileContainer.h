#pragma once

#include <QPoint>
#include <QSet>
#include <QStringList>

#include "ui/PageContainer.h"
#include "ui/ScalingFrame.h"

class CustomButton;
class CustomPopupMenu;
class CustomTextField;
class ListBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class RectangleShape;

// The profiles page (page 1): the ordered list of the profiles, the form of
// one profile with its keys per source, and the profile's import history.
class ProfileContainer : public PageContainer {
    Q_OBJECT

public:
    explicit ProfileContainer(QWidget* parent = nullptr);

    // Page protocol: the page was shown; it opens on the current profile's
    // form and import history.
    void OnPageChange() override;
    void ClearForm() override;

    // Profile list and order
    void LoadProfileList();
    // Moves the selected profile to a place in the list and numbers every
    // listed profile by its place.
    void MoveProfile(qint64 newIndex);
    // The entries of a context menu opened at a point of the list's viewport;
    // an empty list offers no menu. "-" is a separator.
    QStringList Profile_Listbox_ConstructContextualMenu(const QPoint& at) const;
    bool Profile_Listbox_ContextualMenuAction(const QString& item);
    void Profile_Listbox_Change();
    void Profile_Listbox_DoubleClick();

    // Profile record
    void LoadProfile();
    // Relatives were deleted or merged away: when the form's profile person is
    // one of them, the form takes the person the profile now names.
    void ForgetRelatives(const QSet<qint64>& relativeIds);
    // Writes the form into the profile's row, or inserts it; with confirm an
    // update is confirmed with a message.
    void SaveProfile(bool confirm);
    // The profile person's relative, found by the listed keys or created; -1
    // when none was found or could be created.
    qint64 CreateProfileRelative();
    void btnSave_MouseUp(int x, int y);
    void btnAdd_MouseUp(int x, int y);
    void ProfileName_TextChange();

    // Match keys
    void LoadSources();
    void LoadProfileKeys();
    // Gives a relative one more key at a source, unless the key is blank or
    // some relative already holds it there.
    void AddMatchKeys(qint64 relativeId, qint64 sourceCode, const QString& key);
    void SourceList_Change();
    void ProfileKey_TextChange();
    void btnSaveKey_MouseUp(int x, int y);
    QStringList ProfileKeyList_ConstructContextualMenu(const QPoint& at) const;
    bool ProfileKeyList_ContextualMenuAction(const QString& item);

    // Deletion
    void btnDelete_MouseUp(int x, int y);

    // Import history
    void LoadImportList();
    QStringList ImportListbox_ConstructContextualMenu(const QPoint& at) const;
    bool ImportListbox_ContextualMenuAction(const QString& item);

    // The research-profile window of the selected profile.
    void OpenResearchProfile(qint64 profileId);

    // The profile shown in the form; -1 for none or a new one.
    qint64 ProfileId = -1;
    // The relative that stands for the profile person; -1 for none.
    qint64 RelativeId = -1;

    // Left column
    ListBox* const Profile_Listbox;
    CustomButton* const btnDelete;
    CustomButton* const btnAdd;
    // Middle column; disabling it disables the form and the keys.
    // The middle column's frame: disabling it disables its controls, and they scale with it.
    ScalingFrame* const ProfileGroupBox;
    QLabel* const lblProfile;
    CustomTextField* const ProfileName;
    CustomTextField* const Initials;
    QPlainTextEdit* const pComments;
    CustomButton* const btnSave;
    QTextEdit* const Desc;
    ListBox* const ProfileKeyList;
    CustomPopupMenu* const SourceList;
    CustomTextField* const ProfileKey;
    CustomButton* const btnSaveKey;
    // Right column
    ListBox* const ImportListbox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLeftColumn();
    void BuildMiddleColumn();
    void BuildRightColumn();
    void ConnectControls();
    using MenuEntries = QStringList (ProfileContainer::*)(const QPoint&) const;
    using MenuAction = bool (ProfileContainer::*)(const QString&);
    // A right-click on the list offers the entries and runs the chosen one.
    void ConnectMenu(ListBox* list, MenuEntries entries, MenuAction action);
    void SelectSource(int row);
    // Selecting a row loads its profile.
    void SelectProfileRow(qint64 profileId);
    QString SelectedSourceName() const;
    bool ConfirmKeyForSource(const QString& sourceName);
    bool IsKeyOfOtherProfile(const QString& key, qint64 sourceCode);
    void UpdateProfile(qint64 relativeId, bool confirm);
    void InsertProfile();
    qint64 RelativeOfListedKeys();
    bool SaveProfileOrder();
    // After the profile was deleted: the current profile and the history list
    // no longer show it.
    void ForgetProfile(qint64 profileId);
    void ShowHelpText(const QString& text);

    // Under the privacy option a loaded profile's name is shown disguised and
    // read-only; its stored name stands behind it for the save.
    QString NameToStore() const;
    // What the user can type into the form, and what it held as loaded or saved.
    QStringList TypedTexts() const;
    QStringList m_shownTexts;
    // True when the form holds no unsaved typed text or the user agrees to drop it.
    bool MayDropEdits() const;
    // The list's selection goes back to the shown profile, which keeps its edits.
    bool m_keepingEdits = false;

    // The profile whose imports the history list shows; -1 for none.
    qint64 m_historyProfileId = -1;
    // The loaded profile's name as stored.
    QString m_storedName;
};
