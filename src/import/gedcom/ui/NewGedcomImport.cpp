/*
 * Lets the user pair a person of a GEDCOM file with a profile and copies that person's ancestors
 * into the profile's tree. The first showing asks for a file, which is staged in m_staging and
 * listed by name; a selection in both lists, confirmed by a question, then starts the save.
 * Staging and saving can run the event loop, so m_loading, m_saving and m_closing keep the window
 * from closing in the middle of a step. Closing empties the Ancestors table and, after a completed
 * save, offers to set up group names for the profiles gathered in m_savedProfiles.
 */
#include "import/gedcom/ui/NewGedcomImport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "common/ShownNames.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "import/FileDialogs.h"
#include "import/ImportThread.h"
#include "import/gedcom/GedcomLoad.h"
#include "import/gedcom/GedcomSave.h"
#include "import/gedcom/GedcomStaging.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/ScalingFrame.h"
#include "ui/Windows.h"

namespace {

using TemplateControls::Button;

// The positions and sizes in this code are given for a window of this size; the resizer takes the
// same two numbers as its base, so a change here moves the whole layout.
constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 446;
const QColor kFrameColor{0x40, 0x80, 0x80};
const QColor kMaternalText{0x7E, 0x03, 0x03};

ScalingFrame* Frame(QWidget* parent) {
    auto* frame = new ScalingFrame(parent);
    frame->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    frame->SetBorderWidth(5);
    frame->SetTopLeftColor(kFrameColor);
    frame->SetBottomRightColor(kFrameColor);
    frame->SetFillColor(Qt::white);
    return frame;
}

QLabel* Heading(QWidget* parent) {
    auto* label =
        new QLabel("Select the Person from Gedcom that Matches the Selected Profile", parent);
    label->setGeometry(9, 12, 571, 20);
    QFont bold = Fonts::Georgia();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

CustomTextField* SearchField(QWidget* parent) {
    auto* field = new CustomTextField(parent);
    field->setGeometry(9, 415, 350, 22);
    field->setFont(Fonts::Georgia());
    field->SetHelp("Enter partial name (last name, first) and press enter to scroll directly");
    return field;
}

// The shares divide the width among the columns: {75, 25, 0} gives the third column no width,
// which is how the person list carries its side mark unseen.
ListBox* List(QWidget* parent, const QRect& place, const QStringList& headings,
              const QList<int>& shares) {
    auto* list = new ListBox(parent);
    list->setGeometry(place);
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(int(headings.size()));
    list->SetHeadings(headings);
    list->SetColumnShares(shares);
    list->verticalHeader()->setDefaultSectionSize(25);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

// The Born cell: "b. " and the date's last word; empty for no date.
QString BornCell(const QString& birthDate) {
    // The date is split at spaces and its last part kept: "12 MAR 1850" becomes "b. 1850", and a
    // date of one word is shown whole.
    if (birthDate.isEmpty()) return {};
    return "b. " + birthDate.split(u' ').last();
}

// The hidden side mark: "1" maternal only, "0" both sides, "2" otherwise.
QString SideMark(bool maternal, bool paternal) {
    // Both sides must be tested first, or a person on both would get "1". A person on neither side
    // gets "2", the same mark as a paternal one.
    if (maternal && paternal) return "0";
    return maternal ? "1" : "2";
}

}  // namespace

// ContentsBlock is declared before the controls made inside it, and members are initialised in the
// order of declaration, so it exists when they take it as parent. The profile list is a child of
// the window itself and lies over the frame; since the frame starts at 0, 0, both use the same
// coordinates.
NewGedcomImport::NewGedcomImport(QWidget* parent, double ratio)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ContentsBlock(Frame(this)),
      Label1(Heading(ContentsBlock)),
      NameSearch(SearchField(ContentsBlock)),
      btnSaveAncestors(Button(ContentsBlock, {367, 389, 223, 22}, "Load Ancestors",
                              "Load ancestor data for selected profile")),
      btnLoadGedcom(
          Button(ContentsBlock, {367, 415, 120, 22}, "Load Gedcom", "Load or reload gedcom file")),
      btnOkay(Button(ContentsBlock, {492, 415, 98, 22}, "Close",
                     "Close import gedcom ancestors window")),
      AncestorList(
          List(ContentsBlock, {9, 32, 350, 379}, {"Select Gedcom Name", "Born", ""}, {75, 25, 0})),
      Profile_Listbox(List(this, {367, 32, 223, 353}, {"Select Profile Name"}, {100})),
      m_ratio(ratio) {
    setObjectName("NewGedcomImport");
    setWindowTitle("Import Gedcom Ancestors");
    // The colour comes from the hidden third cell, so it follows its row through a sort. Mark 2
    // gives the paternal colour and 1 the maternal one; 0, or a cell that holds no number, gives
    // black.
    AncestorList->RowTextColor = [this](int row) {
        const int side = AncestorList->Cell(row, 2).toInt();
        if (side == 2) return App::ColorPaternal;
        return side == 1 ? kMaternalText : App::ColorBlack;
    };
    connect(AncestorList, &ListBox::Change, this, &NewGedcomImport::EnableButton);
    connect(Profile_Listbox, &ListBox::Change, this, &NewGedcomImport::EnableButton);
    connect(NameSearch, &CustomTextField::KeyUp, this, &NewGedcomImport::NameSearch_KeyUp);
    connect(btnLoadGedcom, &CustomButton::MouseUp, this, &NewGedcomImport::btnLoadGedcom_MouseUp);
    connect(btnSaveAncestors, &CustomButton::MouseUp, this,
            &NewGedcomImport::btnSaveAncestors_MouseUp);
    connect(btnOkay, &CustomButton::MouseUp, this, &NewGedcomImport::btnOkay_MouseUp);
    Profile_Listbox_Open();
    ContentsBlock->InitResizing();
    // The resizer gets its design size before the window is placed, because resizeEvent hands each
    // new size to it.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, m_ratio, {kDesignWidth, kDesignHeight}, true);
}

NewGedcomImport::~NewGedcomImport() = default;

void NewGedcomImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being minimised; the flag keeps the
    // file question and the hold on reloads to the first time.
    if (m_opened) return;
    m_opened = true;
    // The window keeps its saves in the hand-over table until it closes: the
    // pages read the trees it wrote once it has.
    Main::Instance().HoldReloads(this, RecordChanges::ProfileTree);
    Event_Open();
}

void NewGedcomImport::Event_Open() { LoadGedcom(); }

void NewGedcomImport::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

// Leaving without calling QDialog::done keeps the dialog open, which is how a close is refused.
void NewGedcomImport::done(int result) {
    // A load yields to the event loop now and then; it finishes before the window goes.
    // The closing step's question runs the event loop too: a second way out waits for it.
    if (m_loading || m_saving || m_closing) return;
    {
        // The flag falls back at the end of the block, also when the closing step throws, so a
        // failed close doesn't lock the window for good.
        const QScopedValueRollback<bool> closing(m_closing, true);
        Event_Close();
    }
    QDialog::done(result);
}

// The hand-over table is emptied whatever the answer to the question, and before it is asked.
// Without a completed save there is no question.
void NewGedcomImport::Event_Close() {
    App::dbExecute("Delete from Ancestors");
    if (MadeAChange &&
        Globals::YesNo("Set up Group Names",
                       "Do you want to automatically set up TSK Group Names for Ancestors?", {}))
        SetUpGroupNames();
    Main::Instance().myPagePanel()->SetSelectedPanelIndex(Main::kAncestorsPage);
}

void NewGedcomImport::SetUpGroupNames() {
    Globals::SetWaitCursor();
    // A tree counts as present when it has a row with Seq 1. Should the query give nothing,
    // withTree stays empty and the loop below skips the saved profiles.
    std::optional<RowSet> roots =
        App::GetData("SELECT DISTINCT ProfileId FROM ProfileAhnentafel WHERE Seq = 1");
    QList<qint64> withTree;
    for (; roots && !roots->AfterLastRow(); roots->MoveToNextRow())
        withTree.append(roots->Integer("ProfileId"));
    AncestorContainer* page = Main::Instance().AncestorPage();
    for (const qint64 profileId : std::as_const(m_savedProfiles)) {
        if (!withTree.contains(profileId)) continue;
        // Surnames are standardised before the group names are set, profile by profile. The events
        // let through in between can't close the window, since m_closing is still set by done().
        page->StandardizeSurnames(profileId);
        page->SetGroupNames(profileId);
        QCoreApplication::processEvents();
    }
    Globals::SetPointerCursor();
}

void NewGedcomImport::LoadGedcom() {
    OpenFileDialog dialog;
    dialog.filter = App::gedcomType.Filter();
    const QString path = Globals::GetFile(dialog);
    // A cancelled dialog gives an empty path and ends here like a file that no longer exists,
    // before the staging is touched.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        Globals::ShowMsg("Import aborted");
        return;
    }
    Globals::SetWaitCursor();
    // Set before the file is read, because the progress callback runs the event loop: a click on
    // the close box during the load reaches done(), which then refuses. Disabling the frame holds
    // back its buttons and the person list in the meantime.
    m_loading = true;
    ContentsBlock->setEnabled(false);
    const bool read = StageFile(path);
    ContentsBlock->setEnabled(true);
    m_loading = false;
    if (!read) {
        Globals::ShowMsg("Could not read the file " + QFileInfo(path).fileName());
        return;
    }
    LoadAncestors();
    Globals::SetPointerCursor();
}

bool NewGedcomImport::StageFile(const QString& path) {
    GedcomLoad::Result load =
        GedcomLoad::StageFile(path, [] { QCoreApplication::processEvents(); });
    // The earlier staging is replaced only past this point, so an unreadable file leaves it
    // usable.
    if (load.outcome == GedcomLoad::Outcome::Unreadable) return false;
    // Ownership passes to the window here and the former staging is destroyed. The messages come
    // afterwards, so Messages() works on a result whose staging has been moved out.
    m_staging = std::move(load.staging);
    for (const QString& message : GedcomLoad::Messages(load)) Globals::ShowMsg(message);
    return true;
}

void NewGedcomImport::LoadAncestors() {
    if (!m_staging) return;
    try {
        // The columns are read by position below, so the order of this SELECT and the numbers 0 to
        // 5 must change together.
        Statement people(m_staging->inMemoryDB(),
                         "SELECT Id, Surname, Given_Name, Birth_Date, isMaternal, isPaternal "
                         "FROM Ancestors");
        AncestorList->DeleteAllRows();
        ShownNames shown;
        while (people.Step()) {
            const Statement& row = people;
            const int added = AncestorList->AddRow(
                {QString(), BornCell(row.Text(3)), SideMark(row.Integer(4), row.Integer(5))});
            // The name cell is added empty and filled here as "surname, given name", the form the
            // search field expects. The tag keeps the staging Id with the row, as row numbers
            // change once the list is sorted.
            AncestorList->SetNameCell(added, 0, row.Text(1) + ", " + row.Text(2), shown);
            AncestorList->SetRowTag(added, QString::number(row.Integer(0)));
        }
    } catch (const DatabaseError&) {
        return;  // the list stays as it was
    }
    AncestorList->SetSortedColumn(0);
    AncestorList->Sort();
}

void NewGedcomImport::Profile_Listbox_Open() {
    if (!App::isConnected) return;
    Profile_Listbox->DeleteAllRows();
    std::optional<RowSet> profiles = App::GetData("SELECT * FROM Profiles");
    if (!profiles) return;
    for (; !profiles->AfterLastRow(); profiles->MoveToNextRow()) {
        const int row =
            Profile_Listbox->AddRow({Globals::ToPrivitizedName(profiles->Text("Name"))});
        // The tag ties the row to its profile; the shown name is the privatised form and can't
        // serve to find the profile again.
        Profile_Listbox->SetRowTag(row, profiles->Integer("Id"));
    }
}

void NewGedcomImport::EnableButton() {
    btnSaveAncestors->setEnabled(Profile_Listbox->ListIndex() >= 0 &&
                                 AncestorList->ListIndex() >= 0);
}

void NewGedcomImport::NameSearch_KeyUp(const QString& key) {
    if (key != "\r") return;
    const QString text = NameSearch->text();
    if (text.isEmpty() || AncestorList->RowCount() == 0) return;
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        // Compares with the cell's sort text from the top down, so with the list sorted by name
        // "Smith, J" stops at the first Smith whose given name starts with J.
        if (Globals::StartsWith(AncestorList->CellSortText(row, 0), text)) {
            AncestorList->SetListIndex(row);
            AncestorList->ScrollToRow(row);
            return;
        }
    }
    Globals::ShowMsg(text + " not found");
}

std::optional<RowSet> NewGedcomImport::GetAncestor(qint64 gedcomId) {
    if (!m_staging) return std::nullopt;
    return m_staging->GetAncestor(gedcomId);
}

void NewGedcomImport::btnLoadGedcom_MouseUp(int, int) {
    AncestorList->DeleteAllRows();
    LoadGedcom();
}

void NewGedcomImport::btnSaveAncestors_MouseUp(int, int) {
    // The button's state is worked out anew before it is trusted, so a click without a selection
    // in both lists ends here and the row numbers below are not negative.
    EnableButton();
    if (!btnSaveAncestors->isEnabled()) return;
    const int profileRow = Profile_Listbox->ListIndex();
    const int personRow = AncestorList->ListIndex();
    // Both Ids are taken from the tags before the question and kept in the members, where
    // SaveAncestors reads them. A "no" sets them back to -1, the value for no choice.
    pId = Profile_Listbox->RowTag(profileRow).toLongLong();
    aId = AncestorList->RowTag(personRow).toLongLong();
    const QString question = "Is " + AncestorList->Cell(personRow, 0) + " the same person as " +
                             Profile_Listbox->Cell(profileRow, 0) + "?";
    if (!Globals::YesNo("Profile person?", question,
                        "If not, data will be loaded into the wrong profile.")) {
        pId = -1;
        aId = -1;
        return;
    }
    SaveAncestors();
}

void NewGedcomImport::SaveAncestors() {
    DisableWindow();
    AncestorContainer* page = Main::Instance().AncestorPage();
    // Without a staging the && makes this false and nothing is saved. The callback lets the save
    // hand a profile's surnames to the Ancestors page without knowing that page.
    const bool saved =
        m_staging && GedcomSave::Save(*m_staging, pId, aId,
                                      [page](qint64 profileId, const QStringList& surnames) {
                                          return page->UpdateProfileSurnames(profileId, surnames);
                                      });
    // Comes before the test of the result, so that a save that reports failure also gives the
    // windows back.
    EnableWindow();
    if (!saved) return;
    // A profile saved twice is listed once, so closing sets up its group names a single time.
    if (!m_savedProfiles.contains(pId)) m_savedProfiles.append(pId);
    const qint64 persons =
        Statement(*App::db, "SELECT COUNT(*) FROM ProfileAhnentafel WHERE ProfileId = ?")
            .FirstInteger(pId)
            .value_or(0);
    Globals::ShowMsg("Gedcom load complete",
                     QString("%1 persons in the profile's tree").arg(persons));
    MadeAChange = true;
}

// Must be paired with EnableWindow: m_saving makes done() refuse, so a missing second call would
// leave the window impossible to close.
void NewGedcomImport::DisableWindow() {
    Globals::SetWaitCursor();
    m_saving = true;
    Main::Instance().myPagePanel()->setEnabled(false);
    // The close box stays: changing the flags would hide the modal window, and
    // closing is refused while the save runs.
    ContentsBlock->setEnabled(false);
}

void NewGedcomImport::EnableWindow() {
    Main::Instance().myPagePanel()->setEnabled(true);
    ContentsBlock->setEnabled(true);
    m_saving = false;
    Globals::SetPointerCursor();
    activateWindow();
}

void NewGedcomImport::btnOkay_MouseUp(int, int) { close(); }

namespace GedcomOpener {

void btnLoadGedcom_MouseUp(QPointer<NewGedcomImport>& GedcomWindow, QWidget* parent) {
    // No current profile and a negative Id are treated alike: value_or turns the first into -1.
    if (MainLink::Current().CurrentProfileId().value_or(-1) < 0) {
        Globals::ShowMsg("Add Profile before loading gedcom");
        return;
    }
    if (ImportThread::isImportRunning()) return;
    // The window lives on the stack and ShowWindow returns when it has closed. GedcomWindow points
    // to it just for that time and is cleared before the window is destroyed.
    NewGedcomImport window(parent, Main::Instance().ResizeRatio);
    GedcomWindow = &window;
    Globals::ShowWindow(&window);
    GedcomWindow = nullptr;
}

}  // namespace GedcomOpener
