#include "import/gedcom/Family.h"

#include "import/gedcom/GedcomText.h"

namespace {

// The person number of a HUSB or WIFE pointer, or the one held when the pointer has no id.
qint64 ParentNumber(QStringView line, qint64 held) {
    const QString id = GedcomText::IdText(GedcomText::LineValue(line));
    return id.isEmpty() ? held : GedcomText::LeadingNumber(id);
}

}  // namespace

void Family::SetFamilyId(QStringView line) { FamilyId = GedcomText::IdNumber(line); }

void Family::SetHusband(QStringView line) { FatherId = ParentNumber(line, FatherId); }

void Family::SetWife(QStringView line) { MotherId = ParentNumber(line, MotherId); }

void Family::SetChild(QStringView line) {
    ChildIds.append(GedcomText::IdNumber(GedcomText::LineValue(line)));
}
