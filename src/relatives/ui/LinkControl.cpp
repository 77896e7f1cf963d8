// The links panel: its controls, and loading, showing and storing the links.

#include "relatives/ui/LinkControl.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Links.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/FieldFill.h"
#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/ScalingFrame.h"

namespace {

// The design size: the places in the constructor are given for it, and the resizer takes it as its
// base.
constexpr int kWidth = 495;
constexpr int kHeight = 155;
const QColor kFrameTopLeft{0x40, 0x80, 0x80};
const QColor kFrameBottomRight{0x96, 0xCB, 0xCB};
const QColor kFrameFill{0xC5, 0xE4, 0xDA};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};
// The source that has no row in the popups.
constexpr qint64 kUnlistedSource = 4;

// Gives a control made without a parent its owner, name and place, and returns it with its own
// type so that the constructor can do all this in the initialiser list.
template <typename Control>
Control* Placed(Control* control, QWidget* parent, const QString& name, const QRect& place) {
    control->setParent(parent);
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = Placed(new QLabel(text), parent, name, place);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    label->setFont(font);
    return label;
}

CustomTextField* Field(QWidget* parent, const QString& name, const QString& hint,
                       const QRect& place) {
    auto* field = Placed(new CustomTextField, parent, name, place);
    field->setPlaceholderText(hint);
    field->setFont(Fonts::Georgia());
    FillAsField(field);
    return field;
}

CustomPopupMenu* Popup(QWidget* parent, const QString& name, const QString& designRow,
                       const QString& tip, const QRect& place) {
    auto* popup = Placed(new CustomPopupMenu, parent, name, place);
    popup->setFont(Fonts::Georgia());
    // This row carries no source code, so SelectedSource gives nothing for it and the save methods
    // have no source to save under until LoadSources replaces it.
    popup->addItem(designRow);
    popup->setToolTip(tip);
    popup->setFocusPolicy(Qt::NoFocus);
    return popup;
}

CustomButton* Button(QWidget* parent, const QString& name, const QString& caption,
                     const QString& help, const QRect& place) {
    auto* button = Placed(new CustomButton, parent, name, place);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kFrameTopLeft);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

ScalingFrame* Frame() {
    auto* frame = new ScalingFrame;
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor(kFrameTopLeft);
    frame->SetBottomRightColor(kFrameBottomRight);
    frame->SetFillColor(kFrameFill);
    return frame;
}

}  // namespace

// Rectangle13 is the parent of the other controls, so it has to be declared before them: members
// are initialised in declaration order, whatever order is written here.
LinkControl::LinkControl(QWidget* parent)
    : QWidget(parent),
      Rectangle13(Placed(Frame(), this, "Rectangle13", {0, 0, kWidth, kHeight})),
      RelativeName7(
          Caption(Rectangle13, "RelativeName7", "Associated Email Addresses", {10, 9, 350, 20})),
      Email(Field(Rectangle13, "Email", "Contact's Email Addresses", {9, 30, 320, 22})),
      btnSearch2(Placed(new QPushButton, Rectangle13, "btnSearch2", {330, 25, 27, 27})),
      btnEmail(Button(Rectangle13, "btnEmail", "Send Email",
                      "Copy form letter to clipboard and send if email addresses present.",
                      {364, 30, 120, 22})),
      // The source popups hold the longest source name, "MyHeritage"; the
      // link fields beside them give way.
      RelativeName6(
          Caption(Rectangle13, "RelativeName6", "Family Tree Links by Source", {9, 56, 338, 20})),
      RelativeName8(Caption(Rectangle13, "RelativeName8", "Source", {351, 56, 96, 20})),
      FamilyTree(
          Field(Rectangle13, "FamilyTree", "URL Link to Relative's Family Tree", {9, 77, 337, 22})),
      FTSourceList(Popup(Rectangle13, "FTSourceList", "Tree",
                         "Select the source of the family tree", {351, 77, 96, 22})),
      btnFamilyTree(Button(Rectangle13, "btnFamilyTree", "Go", "Open family tree in browser",
                           {451, 77, 33, 22})),
      RelativeName5(
          Caption(Rectangle13, "RelativeName5", "DNA Profile Links by Source", {9, 103, 338, 20})),
      RelativeName9(Caption(Rectangle13, "RelativeName9", "Source", {351, 103, 96, 20})),
      TestingProfile(Field(Rectangle13, "TestingProfile", "URL Link to Relative's DNA Profile Page",
                           {10, 124, 336, 22})),
      ProfileSourceList(Popup(Rectangle13, "ProfileSourceList", "Profile",
                              "Select the source of the DNA Profile page", {351, 124, 96, 22})),
      btnProfile(
          Button(Rectangle13, "btnProfile", "Go", "Open Source Profile Page", {451, 124, 33, 22})) {
    setObjectName("Links");
    resize(kWidth, kHeight);
    Email->SetHelp("Enter email addresses separated by a semicolon");
    btnSearch2->setIcon(Pictures::SearchIcon());
    btnSearch2->setFocusPolicy(Qt::NoFocus);
    // Connected only now, because adding the first row to an empty popup changes its current index
    // and would already have called the change handlers.
    ConnectControls();
    ConnectMenus();
    Rectangle13->InitResizing();
    m_resizer.Init(this, kWidth, kHeight);
}

void LinkControl::resizeEvent(QResizeEvent* event) {
    m_resizer.SizAll(this);
    QWidget::resizeEvent(event);
}

void LinkControl::ConnectControls() {
    // textChanged also fires when code sets the text, not just when the user types. Code that
    // shows a loaded link therefore has to reset the change flags afterwards, as LoadRelativeLinks
    // and ClearLinkControl do.
    connect(Email, &CustomTextField::textChanged, this, &LinkControl::EmailChanged);
    connect(Email, &CustomTextField::KeyUp, this, &LinkControl::Email_KeyUp);
    connect(TestingProfile, &CustomTextField::textChanged, this,
            &LinkControl::TestingProfile_TextChange);
    connect(TestingProfile, &CustomTextField::KeyUp, this, &LinkControl::TestingProfile_KeyUp);
    connect(FamilyTree, &CustomTextField::KeyUp, this, &LinkControl::FamilyTree_KeyUp);
    connect(FTSourceList, &QComboBox::currentIndexChanged, this, &LinkControl::FTSourceList_Change);
    connect(ProfileSourceList, &QComboBox::currentIndexChanged, this,
            &LinkControl::ProfileSourceList_Change);
    connect(btnProfile, &CustomButton::MouseUp, this, &LinkControl::btnProfile_MouseUp);
    connect(btnFamilyTree, &CustomButton::MouseUp, this, &LinkControl::btnFamilyTree_MouseUp);
    connect(btnEmail, &CustomButton::MouseUp, this, &LinkControl::btnEmail_MouseUp);
    connect(btnSearch2, &QPushButton::clicked, this, &LinkControl::btnSearch2_Action);
}

// Sources

void LinkControl::LoadSources() {
    if (!App::isConnected) return;
    {
        // Clearing a popup and adding its first row both change the current index. The blockers
        // keep the change handlers from running on half-filled popups; they end with this block,
        // so the two calls after it act on complete ones.
        const QSignalBlocker quietTree(FTSourceList);
        const QSignalBlocker quietProfile(ProfileSourceList);
        FTSourceList->clear();
        ProfileSourceList->clear();
        for (const Sources& source : Globals::GetSources()) {
            // A source left out here cannot be selected, so SetFTLink and SetProfileLink leave the
            // field blank for its links.
            if (source.SourceCode == kUnlistedSource) continue;
            const QString name = source.SourceCode == 0 ? QStringLiteral("Other") : source.Name;
            FTSourceList->addItem(name, source.SourceCode);
            ProfileSourceList->addItem(name, source.SourceCode);
        }
        FTSourceList->setCurrentIndex(0);
        ProfileSourceList->setCurrentIndex(0);
    }
    // As for the user's choice of the first rows.
    FTSourceList_Change();
    ProfileSourceList_Change();
}

// Gives nothing for an empty popup or a row without a code. Code 0, listed as "Other", is a valid
// source, so callers must test whether there is a value, not whether it is zero.
std::optional<qint64> LinkControl::SelectedSource(const CustomPopupMenu* popup) {
    const QVariant code = popup->currentData();
    if (popup->currentIndex() < 0 || !code.isValid()) return std::nullopt;
    return code.toLongLong();
}

void LinkControl::SelectSource(CustomPopupMenu* popup, qint64 sourceCode) {
    const int row = popup->findData(sourceCode);
    if (row < 0) return;
    // setCurrentIndex calls the change handler before it returns. While the flag is up, SetFTLink
    // and SetProfileLink return at once, so the selection made here cannot start another load in
    // the middle of the current one. The flag is lowered outright rather than restored, so calls
    // must not be nested.
    IgnoreSelection = true;
    popup->setCurrentIndex(row);
    IgnoreSelection = false;
}

// Showing the links

void LinkControl::LoadRelativeLinks(qint64 relativeId, bool) {
    RelativeId = relativeId;
    setEnabled(relativeId >= 0);
    // With no current profile this is -1, which skips the profile link below and makes
    // SaveProfileLink refuse.
    m_linkProfileId = MainLink::Current().CurrentProfileId().value_or(-1);
    // Both fields are blanked first, so the former relative's links do not stay on screen when
    // this one has none.
    ShowTreeLink({});
    ShowProfileLink({});
    if (std::optional<RowSet> trees = Globals::ToRelativeLinks(relativeId, -1, -1)) {
        qint64 source = trees->Integer("Data_Source");
        for (; !trees->AfterLastRow(); trees->MoveToNextRow()) {
            if (trees->Text("The_URL").startsWith("http", Qt::CaseInsensitive)) {
                source = trees->Integer("Data_Source");
                break;
            }
        }
        SetFTLink(source, RelativeId);
    }
    // Cleared after the link is shown, since filling the field is not an edit by the user. The
    // profile flag below follows the same order.
    FTChanged = false;
    if (m_linkProfileId >= 0) {
        if (std::optional<RowSet> profiles =
                Globals::ToRelativeLinks(relativeId, m_linkProfileId, -1))
            SetProfileLink(profiles->Integer("Data_Source"), RelativeId, m_linkProfileId);
    }
    ProfileLinkChanged = false;
}

// Shows the relative's tree link for one source and selects that source in the popup. The field is
// blanked first, so it stays empty when there is no link or the read fails.
void LinkControl::SetFTLink(qint64 sourceCode, qint64 relativeId) {
    if (IgnoreSelection) return;
    ShowTreeLink({});
    try {
        // When a source has several tree links for the relative, the one with the lowest Id is
        // shown.
        const RowSet link = App::db->Query(
            "SELECT The_URL FROM RelativeLinks WHERE RelativeId = ? AND Data_Source = ? AND "
            "Type_URL = 'Tree' ORDER BY Id LIMIT 1",
            {relativeId, sourceCode});
        // A source without a popup row shows nothing: its link would otherwise stand beside
        // another source's name, and a save would store it under that one.
        if (link.AfterLastRow() || FTSourceList->findData(sourceCode) < 0) return;
        SelectSource(FTSourceList, sourceCode);
        ShowTreeLink(link.Text("The_URL"));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SetFTLink", error, false);
    }
}

// Works as SetFTLink does, but a profile link belongs to a relative and a profile together, so the
// query needs both ids.
void LinkControl::SetProfileLink(qint64 sourceCode, qint64 relativeId, qint64 profileId) {
    if (IgnoreSelection) return;
    ShowProfileLink({});
    try {
        const RowSet link = App::db->Query(
            "SELECT The_URL FROM RelativeLinks WHERE RelativeId = ? AND ProfileId = ? AND "
            "Data_Source = ? AND Type_URL = 'Profile' ORDER BY Id LIMIT 1",
            {relativeId, profileId, sourceCode});
        if (link.AfterLastRow() || ProfileSourceList->findData(sourceCode) < 0) return;
        SelectSource(ProfileSourceList, sourceCode);
        ShowProfileLink(link.Text("The_URL"));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SetProfileLink", error, false);
    }
}

void LinkControl::ShowTreeLink(const QString& text) {
    // Keeps the link itself as well as the text shown, which may be a disguise. Both are set
    // before the field is filled, so a handler called by the change finds the new values.
    m_treeLink = text;
    m_shownTreeLink = ShownLink(text);
    ShowLink(FamilyTree, m_shownTreeLink);
}

void LinkControl::ShowProfileLink(const QString& text) {
    m_profileLink = text;
    m_shownProfileLink = ShownLink(text);
    ShowLink(TestingProfile, m_shownProfileLink);
}

QString LinkControl::ShownLink(const QString& link) {
    // An address may hold keys and names: under the privacy option the field
    // shows its disguise, which no edit may store over the link.
    return Globals::ToPrivitizedName(link);
}

void LinkControl::ShowLink(CustomTextField* field, const QString& shown) {
    // Under the privacy option the field holds a disguise, so typing in it is barred.
    field->setReadOnly(App::Options.Privatize);
    field->setText(shown);
}

QString LinkControl::TreeLink() const {
    // Under the privacy option the link comes from memory, as the field shows only its disguise.
    // Otherwise it comes from the field and includes edits not yet saved.
    return App::Options.Privatize ? m_treeLink : FamilyTree->text();
}

QString LinkControl::ProfileLink() const {
    return App::Options.Privatize ? m_profileLink : TestingProfile->text();
}

// Storing the links

bool LinkControl::SaveTreeLink(bool showMessage) {
    const std::optional<qint64> source = SelectedSource(FTSourceList);
    if (!source) return true;
    if (RelativeId < 0)
        return NothingToSaveInto(FTChanged, "FamilyTree for " + FTSourceList->currentText());
    if (!StoreTreeText(*source)) return false;
    // Cleared only after the store succeeded. A database error returns earlier and leaves the edit
    // marked as unsaved.
    FTChanged = false;
    // A blank field stores nothing, so nothing is reported saved.
    if (showMessage && !FamilyTree->text().trimmed().isEmpty())
        Globals::ShowMsg("FamilyTree for " + FTSourceList->currentText() + " saved", {});
    return true;
}

// Follows SaveTreeLink, but also needs a profile, and reports a blank field as saved too, since
// StoreProfileText passes an empty text on to be handled.
bool LinkControl::SaveProfileLink(bool showMessage) {
    const std::optional<qint64> source = SelectedSource(ProfileSourceList);
    if (!source) return true;
    if (RelativeId < 0 || m_linkProfileId < 0)
        return NothingToSaveInto(ProfileLinkChanged,
                                 "DNA Profile link for " + ProfileSourceList->currentText());
    if (!StoreProfileText(*source)) return false;
    ProfileLinkChanged = false;
    if (showMessage)
        Globals::ShowMsg("DNA Profile link for " + ProfileSourceList->currentText() + " saved", {});
    return true;
}

// Without a relative (or, for a profile link, a profile) a typed link has no
// row to go to: the user is told, and the edit is dropped rather than left to
// refuse every later save.
bool LinkControl::NothingToSaveInto(bool& changed, const QString& link) {
    // The reference is to the caller's own flag, FTChanged or ProfileLinkChanged, so one method
    // serves both kinds of link.
    changed = false;
    Globals::ShowMsg(link + " not saved.  No relative is open.", {});
    return false;
}

bool LinkControl::StoreTreeText(qint64 sourceCode) {
    if (RelativeId < 0) return false;
    const QString text = FamilyTree->text();
    try {
        Transaction transaction(*App::db);
        Globals::StoreTreeLink(RelativeId, sourceCode, text, Globals::TreeLinkMode::UserEdit);
        // Commit is the last step of the block, so an error thrown by the store skips it and goes
        // to the report below.
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveTreeLink", error, false);
        return false;
    }
    // A blank text stores nothing, so the remembered link stays as it was; a text of spaces counts
    // as blank. Otherwise the link and its shown form become the same text.
    if (!text.trimmed().isEmpty()) m_shownTreeLink = m_treeLink = text;
    return true;
}

bool LinkControl::StoreProfileText(qint64 sourceCode) {
    if (RelativeId < 0 || m_linkProfileId < 0) return false;
    const QString text = TestingProfile->text();
    try {
        Transaction transaction(*App::db);
        // The last argument is true only for an entirely empty field. Unlike the blank test for
        // tree links, a field of spaces does not count as empty here.
        Globals::StoreProfileLink(RelativeId, m_linkProfileId, sourceCode, text, text.isEmpty());
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SaveProfileLink", error, false);
        return false;
    }
    // Unlike the tree link, an empty text replaces the remembered link as well.
    m_shownProfileLink = m_profileLink = text;
    return true;
}

void LinkControl::ClearLinkControl() {
    // From here on a save finds no relative and goes to NothingToSaveInto instead of writing to
    // the one shown before.
    RelativeId = -1;
    setEnabled(false);
    m_linkProfileId = -1;
    {
        // Emptying the field is not an edit, so EmailChanged must not hear of it. The link fields
        // are not blocked; their flags are reset at the end instead, after both have been blanked.
        const QSignalBlocker quiet(Email);
        Email->clear();
    }
    ShowTreeLink({});
    ShowProfileLink({});
    FTChanged = false;
    ProfileLinkChanged = false;
}
