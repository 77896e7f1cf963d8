// The links panel's commands: typing, the fields' menus, source switches,
// the "Go" buttons, "Send Email" and the address search.

#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Dates.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "import/CsvExport.h"
#include "records/Profile.h"
#include "relatives/LinkAddresses.h"
#include "relatives/ui/LinkControl.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/Main.h"

namespace {

// The status code of "Emailed".
constexpr int kEmailedStatus = 1;

// Captions are matched without regard to case, and `text` has to be Latin-1. A caption stands once
// in a field's ConstructContextualMenu list and once in its ContextualMenuAction, so change both
// together: an entry that matches no branch makes the action return false and do nothing.
bool IsItem(const QString& item, const char* text) {
    return item.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// Works on its own copy, because replace changes the string in place. Each "~" becomes one line
// end, so "Hello,~thank you" comes out as two lines; a "~" meant as plain text would be turned
// into a line end as well.
QString WithLineEnds(QString letter) { return letter.replace("~", Globals::EndOfLine()); }

}  // namespace

// One lambda wires the three fields alike. The inner handler copies the field and both member
// pointers, since it runs long after `offer` has returned. An empty choice runs no action, and the
// action's bool result is not used here.
void LinkControl::ConnectMenus() {
    auto offer = [this](CustomTextField* field, auto entries, auto action) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [=, this](QPoint at) {
            // The entries are built anew at every request. The click position is relative to the
            // field, hence the mapping to screen coordinates.
            const QString chosen =
                ContextMenus::Choose(field, (this->*entries)(), field->mapToGlobal(at));
            if (!chosen.isEmpty()) (this->*action)(chosen);
        });
    };
    offer(TestingProfile, &LinkControl::TestingProfile_ConstructContextualMenu,
          &LinkControl::TestingProfile_ContextualMenuAction);
    offer(FamilyTree, &LinkControl::FamilyTree_ConstructContextualMenu,
          &LinkControl::FamilyTree_ContextualMenuAction);
    offer(Email, &LinkControl::Email_ConstructContextualMenu,
          &LinkControl::Email_ContextualMenuAction);
}

// Dereferences the pointer without a test, so the main window must already have its relative page
// when a command that uses it runs.
RelativeContainer& LinkControl::Page() { return *Main::Instance().RelativePage(); }

// Typing

void LinkControl::TestingProfile_TextChange() {
    // The flag comes from a comparison, not from the mere fact of typing: with "abc" shown, typing
    // "abcd" sets it and deleting the "d" clears it again, so a source switch then stores nothing.
    ProfileLinkChanged = TestingProfile->text() != m_shownProfileLink;
}

void LinkControl::TestingProfile_KeyUp(const QString& key) {
    // The order matters: quotes are removed first so that the flag is judged on the cleaned text,
    // and Return saves last, when both text and flag are up to date.
    if (key == "\"") TestingProfile->setText(Globals::NoDoubleQuote(TestingProfile->text()));
    TestingProfile_TextChange();
    if (key == "\r") SaveProfileLink(true);
}

void LinkControl::FamilyTree_KeyUp(const QString& key) {
    if (key == "\"") FamilyTree->setText(Globals::NoDoubleQuote(FamilyTree->text()));
    FTChanged = FamilyTree->text() != m_shownTreeLink;
    if (key == "\r") SaveTreeLink(true);
}

// Menus

QStringList LinkControl::TestingProfile_ConstructContextualMenu() const {
    return {"Save DNA Profile Link", "Delete DNA Profile Link", "-", "Copy", "Paste"};
}

// The result tells whether the item was recognised, not whether the save or delete succeeded; a
// failed delete still returns true.
bool LinkControl::TestingProfile_ContextualMenuAction(const QString& item) {
    if (IsItem(item, "Save DNA Profile Link")) {
        SaveProfileLink(true);
    } else if (IsItem(item, "Delete DNA Profile Link")) {
        // The field is emptied only once a stored row is gone. When there was nothing to delete or
        // the database failed, the typed text and its flag stay as they were.
        if (DeleteLink(m_linkProfileId, ProfileSourceList, "Profile")) {
            ShowProfileLink({});
            ProfileLinkChanged = false;
        }
    } else if (IsItem(item, "Copy")) {
        Globals::ToClipboard(TestingProfile->text());
    } else if (IsItem(item, "Paste")) {
        PasteInto(TestingProfile);
    } else {
        return false;
    }
    return true;
}

QStringList LinkControl::FamilyTree_ConstructContextualMenu() const {
    return {"Save Family Tree Link", "Delete Family Tree Link", "-", "Copy", "Paste"};
}

bool LinkControl::FamilyTree_ContextualMenuAction(const QString& item) {
    if (IsItem(item, "Save Family Tree Link")) {
        SaveTreeLink(true);
    } else if (IsItem(item, "Delete Family Tree Link")) {
        // The -1 is only a filler: DeleteLink leaves the profile out of its query for the type
        // "Tree".
        if (DeleteLink(-1, FTSourceList, "Tree")) {
            ShowTreeLink({});
            FTChanged = false;
        }
    } else if (IsItem(item, "Copy")) {
        Globals::ToClipboard(FamilyTree->text());
    } else if (IsItem(item, "Paste")) {
        PasteInto(FamilyTree);
    } else {
        return false;
    }
    return true;
}

// Returns true only after a row was deleted and committed. Without a selected source, a relative
// or a matching link it returns false silently; a database error is reported first. One call
// removes one row, the lowest Id: of matching rows 12 and 40, row 12 goes.
bool LinkControl::DeleteLink(qint64 profileId, const CustomPopupMenu* popup, const QString& type) {
    const std::optional<qint64> source = SelectedSource(popup);
    if (!source || RelativeId < 0) return false;
    // A tree link belongs to no profile.
    const bool ofProfile = type == "Profile";
    // The values are bound by position, so their order must follow the question marks in the
    // query: three for a tree link, with the profile as the fourth for a profile link.
    QVariantList values{RelativeId, *source, type};
    if (ofProfile) values.append(profileId);
    try {
        // Lookup and delete share one transaction. The early return for no match leaves before
        // Commit, with nothing written.
        Transaction transaction(*App::db);
        const RowSet link = App::db->Query(
            QString("SELECT Id FROM RelativeLinks WHERE RelativeId = ? AND Data_Source = ? AND "
                    "Type_URL = ?") +
                (ofProfile ? " AND ProfileId = ?" : "") + " ORDER BY Id LIMIT 1",
            values);
        if (link.AfterLastRow()) return false;
        App::db->Execute("DELETE FROM RelativeLinks WHERE Id = ?", {link.Integer("Id")});
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("DeleteLink", error, false);
        return false;
    }
    return true;
}

// Replaces the whole text instead of inserting at the cursor. The read-only test is needed because
// the text is set by code, not typed; an empty clipboard leaves the field alone.
void LinkControl::PasteInto(CustomTextField* field) {
    const QString text = Platform::Current().ClipboardText();
    if (!text.isEmpty() && !field->isReadOnly()) field->setText(text);
}

// Source switches

void LinkControl::FTSourceList_Change() {
    // By now the popup already shows the new source, and only LastFTCode still knows the old one.
    // Switching from code 2 to code 5 with a pending edit stores the text under 2, loads the link
    // of 5 and then records 5. If storing fails, the popup goes back to 2 and LastFTCode stays 2.
    const std::optional<qint64> source = SelectedSource(FTSourceList);
    if (!source) return;
    if (RelativeId != -1 && !IgnoreSelection) {
        if (FTChanged) {
            // The edit stays shown under its source when it could not be stored.
            if (!StoreTreeText(LastFTCode)) {
                SelectSource(FTSourceList, LastFTCode);
                return;
            }
            FTChanged = false;
        }
        SetFTLink(*source, RelativeId);
    }
    // Must come after the store above, which needs the old code. It also runs without a relative
    // and while IgnoreSelection is set, so the panel's own selections are recorded too.
    LastFTCode = *source;
}

// Follows the same steps as FTSourceList_Change. The link is looked up for m_linkProfileId, the
// profile whose links the panel holds, not for whichever profile is current in the main window.
void LinkControl::ProfileSourceList_Change() {
    const std::optional<qint64> source = SelectedSource(ProfileSourceList);
    if (!source) return;
    if (RelativeId != -1 && !IgnoreSelection) {
        if (ProfileLinkChanged) {
            if (!StoreProfileText(LastProfileCode)) {
                SelectSource(ProfileSourceList, LastProfileCode);
                return;
            }
            ProfileLinkChanged = false;
        }
        SetProfileLink(*source, RelativeId, m_linkProfileId);
    }
    LastProfileCode = *source;
}

// Going to the links

void LinkControl::Open(const QString& address, const QString& message) {
    // A message takes precedence, and the address is then not opened. With both empty nothing
    // happens. The attempt to open is part of the condition, so the failure text appears only
    // after a failed attempt.
    if (!message.isEmpty())
        Globals::ShowMsg(message);
    else if (!address.isEmpty() && !Platform::Current().OpenUrl(address))
        Globals::ShowMsg(address + " could not be opened");
}

void LinkControl::btnProfile_MouseUp() {
    // There may be no current profile; an empty key list is passed on in that case.
    const std::shared_ptr<const Profile> profile = Main::Instance().CurrentProfile();
    // The domain from the options is used only if it passes IsArchivedDomain; otherwise the
    // default takes its place.
    const QString domain = UserOptions::IsArchivedDomain(App::Options.ArchivedDomain)
                               ? App::Options.ArchivedDomain
                               : UserOptions::DefaultArchivedDomain;
    const LinkAddresses::Opening opening = LinkAddresses::ProfileLinkOpening(
        ProfileSourceList->currentText(), ProfileLink(),
        profile ? profile->ProfileKeys : QVector<ProfileKey>(), domain);
    Open(opening.address, opening.message);
}

void LinkControl::btnFamilyTree_MouseUp() {
    const LinkAddresses::Opening opening =
        LinkAddresses::TreeLinkOpening(FTSourceList->currentText(), TreeLink());
    Open(opening.address, opening.message);
}

// E-mail addresses

void LinkControl::Email_KeyUp(const QString& key) {
    if (key == "\"") Email->setText(Globals::NoDoubleQuote(Email->text()));
}

QStringList LinkControl::Email_ConstructContextualMenu() const {
    return {"Copy Email Address", "-", "Copy Form Letter", "Copy Reply Letter", "-", "Paste"};
}

bool LinkControl::Email_ContextualMenuAction(const QString& item) {
    // Copies the text as the field shows it, without going through Addresses().
    if (IsItem(item, "Copy Email Address"))
        Globals::ToClipboard(Email->text());
    else if (IsItem(item, "Copy Form Letter"))
        Globals::ToClipboard(WithLineEnds(Page().CreateFormLetter(false)));
    else if (IsItem(item, "Copy Reply Letter"))
        Globals::ToClipboard(WithLineEnds(Page().CreateFormLetter(true)));
    else if (IsItem(item, "Paste"))
        PasteInto(Email);
    else
        return false;
    return true;
}

// The stored value is read only while the record stands on a row. In the other cases the field's
// text counts, including typing that is not saved yet.
QString LinkControl::Addresses() const {
    const RelativeContainer& page = Page();
    if (App::Options.Privatize && page.RelativeRecord && !page.RelativeRecord->AfterLastRow())
        return page.RelativeRecord->Text("Contact_Email");
    return Email->text();
}

void LinkControl::btnEmail_MouseUp() {
    RelativeContainer& page = Page();
    // The letter goes to the relative: it names the relative as stored, and
    // nothing of it is shown.
    const QString letter = page.CreateLetterToRelative();
    // The clipboard is filled before anything else, because both messages at the end refer the
    // user to it.
    Globals::ToClipboard(WithLineEnds(letter));
    LinkAddresses::MailMessage mail;
    if (!Email->text().isEmpty()) {
        mail = LinkAddresses::MailtoAddress(Addresses(), "DNA Match with " + page.NameToRelative(),
                                            letter);
        if (!mail.address.isEmpty()) Platform::Current().OpenUrl(mail.address);
    }
    // The status code serves as the popup's row number, so row 1 of btnStatusSelect has to stay
    // the "Emailed" entry. Nothing is written to the database here; isDataChanged marks the page
    // as edited.
    page.btnStatusSelect->setCurrentIndex(kEmailedStatus);
    page.StatusDate->setText(Globals::CurrentDate().toString("yyyy-MM-dd"));
    page.isDataChanged = true;
    if (!mail.refused.isEmpty()) {
        // Under the privacy option no address is named.
        const QString named = App::Options.Privatize ? QString("An address of the relative")
                                                     : mail.refused.join("; ");
        Globals::ShowMsg(named +
                         " is not a plain e-mail address and was not handed to the mail "
                         "program.  The letter is on the clipboard.");
    }
    if (mail.letterLeftOut)
        Globals::ShowMsg(
            "The letter is too long to hand to the mail program.  It is on the "
            "clipboard: paste it into the message.");
}

void LinkControl::btnSearch2_Action() {
    if (!App::AppLoaded) return;
    // Blanks around an address and an empty entry would find other relatives or all.
    QStringList addresses;
    // Trims each entry and drops blank ones: "a ; ;b" is searched as "a;b".
    for (const QString& address : Addresses().split(';')) {
        if (!address.trimmed().isEmpty()) addresses.append(address.trimmed());
    }
    Page().SearchSelection("Contact_Email", addresses.join(';'));
}
