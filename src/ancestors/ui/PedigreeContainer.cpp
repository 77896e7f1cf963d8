/*
 * Fills, paints and handles one box of the chart. SetName asks the chart for the row of a number,
 * copies that row's cells into the box and requests a repaint, which draws m_pname. Clicks and
 * menu choices go back to the chart through m_chart, so the box itself never changes the root or
 * the panel.
 */
#include "ancestors/ui/PedigreeContainer.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ancestors/PedigreeNames.h"
#include "ancestors/ProfileTree.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeBoxPainter.h"
#include "ui/ContextMenus.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"

namespace {

const QString kShowChart = QStringLiteral("Show Pedigree Chart");
const QString kResetChart = QStringLiteral("Reset Pedigree Chart");

// A row without a tag gives -1, as for an empty box; the chart then looks the stored person up by
// number instead.
qint64 TagId(const QVariant& tag) { return tag.isValid() ? tag.toLongLong() : -1; }

}  // namespace

PedigreeContainer::PedigreeContainer(Pedigree& chart, QWidget* parent)
    : QWidget(parent), m_chart(chart) {
    resize(190, 26);
    setFont(Fonts::Georgia());
}

void PedigreeContainer::SetName(qint64 seq, bool relativeTree) {
    // Kind and number are set even when no row is found: a click on an empty box still needs them,
    // as Save can add a person under that number.
    isRelative = relativeTree;
    Sequence = seq;
    const std::optional<int> row = m_chart.ListedRow(relativeTree, seq);
    if (!row)
        Clear();
    else if (relativeTree)
        FillFromRelativeRow(*row);
    else
        FillFromAncestorRow(*row);
    update();
}

void PedigreeContainer::Clear() {
    m_pname.clear();
    GivenName.clear();
    Surname.clear();
    Born.clear();
    BirthPlace.clear();
    Died.clear();
    DeathPlace.clear();
    // The box still stands for its number; only the row it showed is gone.
    Id = -1;
}

void PedigreeContainer::FillFromRelativeRow(int row) {
    using Tab = AhnentafelContainer;
    const ListBox& list = *m_chart.TreeList(true);
    m_pname = list.Cell(row, Tab::kName);
    Surname = list.Cell(row, Tab::kSurname);
    // Needs the full name and the surname, so both are read first.
    GivenName = PedigreeNames::GivenName(m_pname, Surname);
    Born = list.Cell(row, Tab::kBorn);
    BirthPlace = list.Cell(row, Tab::kBirthPlace);
    Died = list.Cell(row, Tab::kDied);
    DeathPlace = list.Cell(row, Tab::kDeathPlace);
    Id = TagId(list.RowTag(row));
}

void PedigreeContainer::FillFromAncestorRow(int row) {
    using Cell = TreeListRow::Cell;
    const ListBox& list = *m_chart.TreeList(false);
    m_pname = list.Cell(row, Cell::Name);
    // This list is read for the full name only, and both name parts are split from it.
    const PedigreeNames::ProfileName name = PedigreeNames::SplitProfileName(m_pname);
    Surname = name.surname;
    GivenName = name.givenName;
    Born = list.Cell(row, Cell::Born);
    BirthPlace = list.Cell(row, Cell::BirthPlace);
    Died = list.Cell(row, Cell::Died);
    DeathPlace = list.Cell(row, Cell::DeathPlace);
    Id = TagId(list.RowTag(row));
}

QStringList PedigreeContainer::Event_ConstructContextualMenu() const {
    if (m_pname.isEmpty()) return {};
    return {kShowChart, kResetChart};
}

bool PedigreeContainer::Event_ContextualMenuAction(const QString& item) {
    // In a box numbered 5, Show gives 5 and Reset gives 1; 0 marks an item that is not from this
    // menu.
    const qint64 root = item == kShowChart ? Sequence : item == kResetChart ? 1 : 0;
    if (root == 0) return false;
    if (isRelative)
        m_chart.AddSeqNums(root);
    else
        m_chart.AddAncestorSeqNums(root);
    // The item counts as handled even when the chart refuses the root, for instance because the
    // user keeps typed details.
    return true;
}

void PedigreeContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PedigreeBoxPainter::Paint(painter, rect(), m_pname, font());
}

void PedigreeContainer::mousePressEvent(QMouseEvent* event) {
    // Taking the press brings the release here.
    event->accept();
}

void PedigreeContainer::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the box cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_chart.BoxClicked(this);
}

void PedigreeContainer::contextMenuEvent(QContextMenuEvent* event) {
    const QStringList items = Event_ConstructContextualMenu();
    if (items.isEmpty()) return;
    const QString chosen = ContextMenus::Choose(this, items, event->globalPos());
    if (!chosen.isEmpty()) Event_ContextualMenuAction(chosen);
}
