// The pedigree chart's details panel: filled by a click on a box, saved into
// a relative's tree.

#include <QLabel>

#include "ancestors/PedigreeNames.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/RectangleShape.h"

using Person = PedigreePersons::Person;

void Pedigree::BoxClicked(PedigreeContainer* box) {
    if (!MayDropDetails()) return;
    FillPanel(*box, StoredPerson(*box));
    TheContainer = box;
    m_choice = Choice{box->Sequence, box->pname().isEmpty(), TypedDetails()};
    if (box->isRelative) {
        BoxTitle->setText("Update Ancestor Details");
        SetPanelEditable(true);
        for (CustomTextField* field : {Name, Surname}) field->setReadOnly(App::Options.Privatize);
        btnSave->show();
        Instruction->setText("Click on Ancestor to update details");
    } else {
        BoxTitle->setText("View Ancestor Details");
        SetPanelEditable(false);
        btnSave->hide();
    }
    Name->setFocus();
    SeqSelected->setText(QString::number(box->Sequence));
}

// The stored row of the box's listed row, or else the first of its number,
// so that a person the list's filter hides is found too.
const Person* Pedigree::StoredPerson(const PedigreeContainer& box) const {
    if (!m_stored || m_storedRelative != box.isRelative) return nullptr;
    if (box.Id > 0)
        if (const Person* person = m_stored->ById(box.Id)) return person;
    return m_stored->BySequence(box.Sequence);
}

void Pedigree::FillPanel(const PedigreeContainer& box, const Person* stored) {
    if (!stored) {
        // Without the stored row only a list that shows names as stored may fill the names.
        const bool namesShown = !App::Options.Privatize || !box.isRelative;
        Name->setText(namesShown ? box.GivenName : QString());
        Surname->setText(namesShown ? box.Surname : QString());
        Birth->setText(box.Born);
        BirthPlace->setText(box.BirthPlace);
        Death->setText(box.Died);
        DeathPlace->setText(box.DeathPlace);
        return;
    }
    if (box.isRelative) {
        // The editor works on the stored name, never on its privacy form; under
        // the privacy option it shows no name, and Save keeps the stored one.
        const bool namesShown = !App::Options.Privatize;
        Name->setText(namesShown ? PedigreeNames::GivenName(stored->Name, stored->Surname)
                                 : QString());
        Surname->setText(namesShown ? stored->Surname : QString());
    } else {
        const PedigreeNames::ProfileName name =
            PedigreeNames::SplitProfileName(Globals::ToPrivitizedName(stored->Name));
        Name->setText(name.givenName);
        Surname->setText(name.surname);
    }
    Birth->setText(stored->Born);
    BirthPlace->setText(stored->BirthPlace);
    Death->setText(stored->Died);
    DeathPlace->setText(stored->DeathPlace);
}

bool Pedigree::MayDropDetails() const {
    // Only a relative's tree is edited here.
    if (!m_choice || !TheContainer || !TheContainer->isRelative) return true;
    return TypedDetails() == m_choice->shown ||
           Globals::YesNo("Ancestor Details Changed",
                          "Ancestor details have changed.  Do you want to go on without saving?");
}

void Pedigree::ClearPanel() {
    // Only a click fills the panel.
    if (!m_choice) return;
    TheContainer = nullptr;
    m_choice.reset();
    for (CustomTextField* field : {Name, Surname, Birth, BirthPlace, Death, DeathPlace})
        field->clear();
    SeqSelected->setText("#");
}

void Pedigree::SetPanelEditable(bool editable) {
    UpdateBox->setEnabled(editable);
    for (QWidget* control :
         std::initializer_list<QWidget*>{BoxTitle, SeqSelected, Name, Surname, Label2, Birth,
                                         BirthPlace, Label3, Death, DeathPlace, btnSave})
        control->setEnabled(editable);
}

PedigreePersons::Details Pedigree::TypedDetails() const {
    return {Name->text(),       Surname->text(), Birth->text(),
            BirthPlace->text(), Death->text(),   DeathPlace->text()};
}

void Pedigree::btnSave_MouseUp() {
    if (!TheContainer || !m_choice || !TheContainer->isRelative || !App::db) return;
    if (!SaveDetails()) return;
    if (m_reloadRelativeTree) m_reloadRelativeTree();
    m_relativeIndex.stale = true;
    TheContainer->SetName(TheContainer->Sequence, true);
    ReadStoredPersons(true);
    // The panel now stands for what was stored.
    m_choice->shownEmpty = TheContainer->pname().isEmpty();
    m_choice->shown = TypedDetails();
}

bool Pedigree::SaveDetails() {
    PedigreePersons::Details details = TypedDetails();
    const QString context = "Pedigree.btnSave_MouseUp";
    std::optional<Person> stored;
    try {
        stored = PedigreePersons::FirstStored(*App::db, m_relativeId, m_choice->seq);
    } catch (const DatabaseError& error) {
        // Without knowing what is stored, adding could make a second person of the number.
        Globals::myDatabaseException(context, error, false);
        return false;
    }
    if (stored && m_choice->shownEmpty &&
        !Globals::YesNo("Replace Ancestor?",
                        "Number " + QString::number(m_choice->seq) +
                            " is stored in this tree, though the list does not show it. Do "
                            "you want to replace its details?"))
        return false;
    const bool nameEdited = details.GivenName != m_choice->shown.GivenName ||
                            details.Surname != m_choice->shown.Surname;
    // Names left as shown (none at all under the privacy option) stay as stored.
    if (stored && !nameEdited) details.Surname = stored->Surname;
    try {
        if (stored)
            PedigreePersons::Update(
                *App::db, stored->Id,
                nameEdited ? std::optional(PedigreePersons::FullName(details)) : std::nullopt,
                details);
        else
            PedigreePersons::Add(*App::db, m_relativeId, m_choice->seq, details);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(context, error, false);
        return false;
    }
    return true;
}
