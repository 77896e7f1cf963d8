/*
 * Builds a dialog of criteria fields and turns what is typed there into a filtered relative list.
 * The constructor creates the controls in its initialiser list; BuildControls, ConnectHandlers and
 * Event_Open then finish the window. SearchSteps pairs search keys with fields and serves both the
 * key handlers and the search itself. On Search, FoundRelatives passes the ids from one step to
 * the next, LoadSearchResults puts the last result in the list and counts its rows, and the dialog
 * closes and reports the count. The shared flag App::SearchOn is raised meanwhile, because the
 * search yields to the event loop.
 */
#include "relatives/ui/AdvanceSearch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <optional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RelativeSearch.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

// The fixed positions in this file are laid out for a window of this size, and Event_Open passes
// the same pair to the resizer. A change here means moving those positions too.
constexpr int kDesignWidth = 700;
constexpr int kDesignHeight = 508;
// Row 13, the last, has its top at 88 + 13 * 26 = 426, and its field, 22 high, ends at 448, clear
// of the buttons at 470. One more row would end at 474 and run into them.
constexpr int kFirstRowTop = 88;
constexpr int kRowStep = 26;

const QColor kPanelFill{236, 236, 236};
const QColor kPanelBorder{64, 128, 128};
const QColor kButtonBottomRight{0x2C, 0x58, 0x58};

QLabel* TextLine(QWidget* parent, const QString& text, int top, bool bold, bool italic) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(10, top, kDesignWidth - 20, 20);
    label->setAlignment(Qt::AlignCenter);
    QFont font = Fonts::Georgia();
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    return label;
}

// Both choices share the row at 60. The first spans 20 to 340, which leaves a gap of 20 before the
// second at 360, so a wider choice would need both positions changed.
CustomRadioButton* Choice(QWidget* parent, const char* name, const QString& caption,
                          const QString& help, int left) {
    auto* choice = new CustomRadioButton(caption, parent);
    choice->setObjectName(name);
    choice->setGeometry(left, 60, 320, 20);
    choice->SetHelp(help);
    return choice;
}

// One criteria row: its right-aligned label and the field to its right.
CustomTextField* Criterion(QWidget* parent, int row, const char* name, const QString& label,
                           const QString& hint) {
    const int top = kFirstRowTop + row * kRowStep;
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(8, top, 135, 22);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* field = new CustomTextField(parent);
    field->setObjectName(name);
    field->setGeometry(150, top, 524, 22);
    field->setPlaceholderText(hint);
    return field;
}

QString Hint(const QString& what) {
    return "Enter values in " + what + " to search separated by a semicolon";
}

CustomButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& help,
                     int left) {
    auto* button = new CustomButton(parent);
    button->setObjectName(name);
    button->setGeometry(left, 470, 80, 22);
    button->SetCaption(caption);
    button->setToolTip(help);
    button->SetTopLeft(kPanelBorder);
    button->SetBottomRight(kButtonBottomRight);
    return button;
}

}  // namespace

// The controls are children of the dialog, which owns them, and they are made in the order the
// members are declared. Qt's default tab order follows creation, so the declaration order also
// decides how Tab walks the fields.
AdvanceSearch::AdvanceSearch(RelativeListContainer& list, float mainRatio, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      btnAll(Choice(this, "btnAll", "Include Relatives having all criteria listed",
                    "Only include relatives fitting all criteria", 20)),
      btnAny(Choice(this, "btnAny", "Include Relatives having any of criteria listed",
                    "Include any relative having one or more of listed criteria", 360)),
      NameList(Criterion(this, 0, "NameList", "Names", Hint("Names"))),
      EmailList(Criterion(this, 1, "EmailList", "Emails", Hint("Email"))),
      SurnameList(Criterion(this, 2, "SurnameList", "Surnames",
                            "Enter Surnames to search separated by a semicolon")),
      AncestorList(Criterion(this, 3, "AncestorList", "Ancestor Names", Hint("Ancestor Names"))),
      MatchKeyList(Criterion(this, 4, "MatchKeyList", "Match Keys",
                             "Enter Match Keys to search separated by a semicolon")),
      ContactList(Criterion(this, 5, "ContactList", "Contacts", Hint("Contact"))),
      MRCANotesList(Criterion(this, 6, "MRCANotesList", "MRCA Notes", Hint("MRCA Notes"))),
      ResearchNotesList(
          Criterion(this, 7, "ResearchNotesList", "Research Notes", Hint("Research Notes"))),
      FamilyLocationList(
          Criterion(this, 8, "FamilyLocationList", "Family Locations", Hint("Family Locations"))),
      GroupNameList(Criterion(this, 9, "GroupNameList", "Group Names", Hint("Group Names"))),
      MaternalHaploList(Criterion(this, 10, "MaternalHaploList", "Maternal Haplogroup",
                                  Hint("Maternal Haplogroup"))),
      PaternalHaploList(Criterion(this, 11, "PaternalHaploList", "Paternal Haplogroup",
                                  Hint("Paternal Haplogroup"))),
      AhnentafelName(Criterion(this, 12, "AhnentafelName", "Ahnentafel Name", Hint("Ahnentafel"))),
      AhnentafelLocation(
          Criterion(this, 13, "AhnentafelLocation", "Ahnentafel Location", Hint("Ahnentafel"))),
      btnSearch(Button(this, "btnSearch", "Search", "Search by Selected Criteria", 510)),
      btnClose(Button(this, "btnClose", "Close", {}, 600)),
      m_list(list) {
    setObjectName("AdvanceSearch");
    setWindowTitle("Advanced Search");
    setFont(Fonts::Georgia());
    BuildControls();
    ConnectHandlers();
    resize(kDesignWidth, kDesignHeight);
    // Comes last, when every control exists and stands at its design position, because it hands
    // the window to the resizer together with the design size.
    Event_Open(mainRatio);
}

void AdvanceSearch::BuildControls() {
    auto* panel = new RectangleShape(this);
    panel->setObjectName("Rectangle1");
    panel->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    panel->SetFillColor(kPanelFill);
    panel->SetBorderWidth(5);
    panel->SetTopLeftColor(kPanelBorder);
    panel->SetBottomRightColor(kPanelBorder);
    // The panel is made after the buttons and fields, and Qt stacks a later sibling above earlier
    // ones. Without this it would cover them.
    panel->lower();
    TextLine(this, "Search By Multiple Criteria", 12, true, false);
    TextLine(this, "Use semicolons to separate values and % to indicate partial match", 34, false,
             true);
    // A new dialog starts with the any-search. FoundRelatives looks at btnAll alone, so that
    // button's state is what decides the mode.
    btnAny->setChecked(true);
}

void AdvanceSearch::ConnectHandlers() {
    connect(btnSearch, &CustomButton::MouseUp, this, &AdvanceSearch::btnSearch_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &AdvanceSearch::btnClose_MouseUp);
    for (const SearchStep& step : SearchSteps()) {
        // The handler keeps its own copy of the pointer, since the step belongs to a temporary
        // vector that is gone after the loop. ResearchNotesList occurs in two steps and is
        // connected twice; the second call finds the quotes already removed.
        CustomTextField* field = step.field;
        connect(field, &CustomTextField::KeyUp, this,
                [this, field](const QString& key) { Criteria_KeyUp(field, key); });
    }
}

void AdvanceSearch::Event_Open(float mainRatio) {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, mainRatio, {kDesignWidth, kDesignHeight});
}

void AdvanceSearch::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QDialog::resizeEvent(event);
}

// Fifteen steps for fourteen fields: the research notes text is looked up under two keys. A new
// criterion needs an entry here to be searched and to get its key handler.
QVector<AdvanceSearch::SearchStep> AdvanceSearch::SearchSteps() const {
    return {{"Relative_Name", NameList},
            {"Contact_Email", EmailList},
            {"Surname_List", SurnameList},
            {"Ancestor_List", AncestorList},
            {"MatchKey", MatchKeyList},
            {"Contact_Name", ContactList},
            {"Short_Note", MRCANotesList},
            {"Research_Notes", ResearchNotesList},
            {"RelativeNotes", ResearchNotesList},
            {"Family_Locations", FamilyLocationList},
            {"Grp", GroupNameList},
            {"Maternal_Haplogroup", MaternalHaploList},
            {"Paternal_Haplogroup", PaternalHaploList},
            {"Ahnentafel", AhnentafelName},
            {"AhnentafelLocations", AhnentafelLocation}};
}

// The key has already reached the field on key-up, so the whole text is cleaned rather than the
// key refused. Other keys leave the text as it is.
void AdvanceSearch::Criteria_KeyUp(CustomTextField* field, const QString& key) {
    if (key == "\"") field->setText(Globals::NoDoubleQuote(field->text()));
}

QVector<qint64> AdvanceSearch::FoundRelatives() const {
    // Every term is taken before the first step: the steps yield to events, and
    // what is typed meanwhile belongs to the next search.
    const bool matchAll = btnAll->isChecked();
    // Holds copies of the texts, not the fields, so typing during a yield cannot change a step
    // still to come.
    QVector<std::pair<const char*, QString>> terms;
    for (const SearchStep& step : SearchSteps()) terms.append({step.key, step.field->text()});
    QVector<qint64> found;
    for (const auto& [key, term] : terms) {
        // A running list that is still empty restricts nothing.
        const std::optional<QVector<qint64>> previous =
            found.isEmpty() ? std::nullopt : std::optional(found);
        // The result replaces the running list, so earlier ids survive only if SearchResults
        // carries them over from previous. If the first step gives {3, 8}, the second receives
        // both, and when it returns {8}, the third sees only 8.
        found = Globals::SearchResults(key, term, matchAll, previous);
        // Lets the window repaint between steps. It also delivers user input, which is why
        // LoadSearchResults disables the buttons first.
        QCoreApplication::processEvents();
    }
    return found;
}

std::optional<int> AdvanceSearch::LoadSearchResults() {
    if (!App::AppLoaded) return std::nullopt;
    // The list's popups reload nothing, and the window cannot be used again,
    // while the search yields to the event loop.
    const QScopedValueRollback<bool> searching(App::SearchOn, true);
    // Must come before the first yield: a click handled by processEvents could otherwise start a
    // second search inside this one, or close the window midway.
    btnSearch->setEnabled(false);
    btnClose->setEnabled(false);
    Globals::SetWaitCursor();
    std::optional<int> listed;
    try {
        // The search finishes before ShowRelatives is called, so a database error during the
        // search leaves the list as it was.
        m_list.ShowRelatives(FoundRelatives());
        m_list.RelativeListBox->Sort();
        // Counts the rows in the list box rather than the ids found, so the message agrees with
        // what the user sees.
        listed = m_list.RelativeListBox->RowCount();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AdvanceSearch/LoadSearchResults", error, false);
    }
    // Reached after success and after a reported database error alike, so the dialog is usable
    // again in both cases. SearchOn goes back to its former value by itself on return.
    btnSearch->setEnabled(true);
    btnClose->setEnabled(true);
    Globals::SetPointerCursor();
    return listed;
}

void AdvanceSearch::btnSearch_MouseUp(int, int) {
    const std::optional<int> listed = LoadSearchResults();
    close();
    // Tests whether there is a count, not its value: an empty result is reported as "0 Relatives
    // found", while a search that failed or had no database adds no message here.
    if (listed) Globals::ShowMsg(QString("%1 Relatives found").arg(*listed));
}

void AdvanceSearch::btnClose_MouseUp(int, int) { close(); }
