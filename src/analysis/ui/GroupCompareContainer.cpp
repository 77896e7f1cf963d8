/*
 * Compares one family group across relatives in three lists: the relatives whose trees carry it,
 * the segments of the selected ones, and their lines of descent. ShowGroup puts the group's name
 * in GrpName, and AddRelatives takes it from there, fills the first list and keeps each relative
 * read in m_relatives and m_shownNames. The other two lists are filled from the selection and look
 * up names and colours in those caches, so AddRelatives has to run before them. A row finds its
 * relative through the tag of its first cell. Closing empties the lists and the caches and returns
 * to the page the panel was opened from.
 */
#include "analysis/ui/GroupCompareContainer.h"

#include <QLabel>
#include <QStackedWidget>

#include "analysis/ui/AnalysisLists.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/GroupNames.h"
#include "common/MRCANotes.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "relatives/FamilyComparison.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

constexpr int kDesignWidth = 1230;
constexpr int kDesignHeight = 560;
const QString kLineOfDescent = "Show Line of Descent";

// The caller gives only the horizontal alignment; vertical centring is added here. The parent owns
// the label and deletes it.
QLabel* Label(QWidget* parent, const QString& name, const QRect& place, const QString& text,
              Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(Fonts::Georgia());
    Fonts::SetOwnBold(label, true);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

CustomRadioButton* Radio(QWidget* parent, const QString& name, const QRect& place,
                         const QString& text) {
    auto* radio = new CustomRadioButton(text, parent);
    radio->setObjectName(name);
    radio->setGeometry(place);
    QFont font = Fonts::Georgia();
    font.setItalic(true);
    radio->setFont(font);
    return radio;
}

// Fixed notation with one decimal: 12.34 becomes "12.3", 7 becomes "7.0", and a large position
// such as 123456789 is written out in full instead of with an exponent.
QString Decimal(double value) { return QString::number(value, 'f', 1); }

// Both comparison handlers ask this before they read a cell, so a row number outside the list
// leads to no verdict instead of a lookup.
bool InList(const ListBox& list, int row1, int row2) {
    return row1 >= 0 && row2 >= 0 && row1 < list.RowCount() && row2 < list.RowCount();
}

}  // namespace

GroupCompareContainer::GroupCompareContainer(QWidget* parent)
    : QWidget(parent),
      GrpName(Label(this, "GrpName", {5, 1, 328, 20}, {}, Qt::AlignLeft)),
      Title1(Label(this, "Title1", {318, 0, 633, 20}, "Relatives Sharing Same Ahnentafel Group",
                   Qt::AlignHCenter)),
      btnClose(new CustomButton(this)),
      btnSegment(Radio(this, "btnSegment", {70, 21, 266, 20}, "Relatives with Segment Data")),
      btnAll(Radio(this, "btnAll", {385, 21, 172, 20}, "All Ahnentafels")),
      SegTitle(Label(this, "SegTitle", {715, 21, 429, 20},
                     "DNA Segments Shared with Associated Group", Qt::AlignHCenter)),
      RelativeListBox(new ListBox(this)),
      SegmentListBox(new ListBox(this)),
      DescendantList(new ListBox(this)) {
    BuildControls();
    RelativeListBox_Open();
    SegmentListBox_Open();
    DescendantList_Open();
    // The labels and radio buttons are placed as they are made, the lists and the Close button in
    // BuildControls. The resizer is initialised only after that, from the complete layout.
    Event_Open();
}

void GroupCompareContainer::BuildControls() {
    setObjectName("GroupCompare");
    // Without this Qt would not paint the palette's window colour behind a plain child widget.
    setAutoFillBackground(true);
    QPalette fill = palette();
    fill.setColor(QPalette::Window, QColor(0xA5, 0xD6, 0xC6));
    setPalette(fill);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(1165, 5, 60, 22);
    btnClose->SetCaption("Close");
    btnClose->SetTopLeft(QColor(64, 128, 128));
    btnClose->SetBottomRight(QColor(44, 88, 88));
    connect(btnClose, &CustomButton::MouseUp, this, &GroupCompareContainer::btnClose_MouseUp);
    // Checked before the signals are connected; otherwise this would already run
    // btnSegment_Action, and with it AddRelatives, while GrpName is still empty.
    btnSegment->setChecked(true);
    // A switch makes both buttons report, one going off and one going on. Acting only on the one
    // going on gives a single reload per switch.
    connect(btnSegment, &QRadioButton::toggled, this, [this](bool on) {
        if (on) btnSegment_Action();
    });
    connect(btnAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on) btnAll_Action();
    });
    // The upper lists share the width, 635 + 5 + 590 = 1230, and the lower one runs from 165 to
    // 165 + 395 = 560, so the three reach the edges of the design size.
    RelativeListBox->setGeometry(0, 42, 635, 120);
    SegmentListBox->setGeometry(640, 42, 590, 120);
    DescendantList->setGeometry(0, 165, 1230, 395);
}

void GroupCompareContainer::RelativeListBox_Open() {
    ListBox* list = RelativeListBox;
    AnalysisLists::Prepare(list, "RelativeListBox", {"Relative", "MRCA Note"}, {30, 70}, true);
    // The column is ignored, so the whole row takes the colour of the relative's source;
    // DescendantList colours only the name.
    list->CellTextColor = [this](int row, int) { return SourceColor(RelativeListBox, row); };
    connect(list, &ListBox::Change, this, &GroupCompareContainer::RelativeListBox_Change);
    connect(list, &ListBox::DoubleClick, this, &GroupCompareContainer::RelativeListBox_DoubleClick);
    AnalysisLists::ConnectMenu(
        list, [this](const QPoint& at) { return RelativeListBox_ConstructContextualMenu(at); },
        [this](const QString& item) { RelativeListBox_ContextualMenuAction(item); });
}

void GroupCompareContainer::SegmentListBox_Open() {
    ListBox* list = SegmentListBox;
    // The widths add up to 100 without the note, whose column has width 0 and is left empty by
    // RelativeListBox_Change. The order is that of SegmentColumn.
    AnalysisLists::Prepare(list, "SegmentListBox",
                           {"Relative", "Group", "Side", "Chr", "Start", "End", "cMs", "MRCA Note"},
                           {25, 20, 7, 10, 10, 10, 18, 0}, true);
    for (const int column : {kChr, kStart, kEnd, kCMs})
        list->SetColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    list->CellTextColor = [this](int row, int) { return SourceColor(SegmentListBox, row); };
    list->CompareRows = [this](int row1, int row2, int column) {
        return SegmentListBox_CompareRows(row1, row2, column);
    };
    connect(list, &ListBox::DoubleClick, this, &GroupCompareContainer::SegmentListBox_DoubleClick);
}

void GroupCompareContainer::DescendantList_Open() {
    ListBox* list = DescendantList;
    // There are eleven columns, the last three with width 0. DescentColumn names only the first
    // seven, so the death place and what follows are tied to AddLine by position alone: a column
    // added here needs its cell there too.
    AnalysisLists::Prepare(list, "DescendantList",
                           {"Relative", "Seq", "Ancestor", "Spouse", "Born", "Birth Place", "Died",
                            "Death Place", "", "", ""},
                           {15, 5, 15, 15, 5, 20, 5, 20, 0, 0, 0}, false);
    for (const int column : {kSeq, kBorn, kDied})
        list->SetColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    list->CellTextColor = [this](int row, int column) {
        return column == kLineRelative ? SourceColor(DescendantList, row) : App::ColorBlack;
    };
    list->CompareRows = [this](int row1, int row2, int column) {
        return DescendantList_CompareRows(row1, row2, column);
    };
    // The bands follow the rows, whatever order a sort or a fill leaves them in.
    list->PaintRowBackground = [this](QPainter& painter, const QRect& area, int row, int rowCount,
                                      bool) {
        if (row >= 0 && row < rowCount) painter.fillRect(area, DescendantList_RowBackground(row));
    };
    ListBoxModel& model = list->Model();
    // The signals only raise a flag, and the bands are worked out when a row is next painted. A
    // fill of 100 rows so costs one calculation instead of 100. It could not be done on insertion
    // either, as AddRelativeRow sets the relative's tag only after the row is in.
    connect(&model, &ListBoxModel::layoutChanged, this, [this] { m_bandsStale = true; });
    connect(&model, &ListBoxModel::modelReset, this, [this] { m_bandsStale = true; });
    connect(&model, &ListBoxModel::rowsInserted, this, [this] { m_bandsStale = true; });
    connect(&model, &ListBoxModel::rowsRemoved, this, [this] { m_bandsStale = true; });
}

void GroupCompareContainer::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void GroupCompareContainer::Event_Resized() { ResizeMyControls1.SizAll(this); }

void GroupCompareContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Event_Resized();
}

// Loading

void GroupCompareContainer::ShowGroup(const QString& groupName, int returnPage) {
    if (groupName.trimmed().isEmpty()) {
        Globals::ShowMsg("There is no family group to compare");
        return;
    }
    RelativeListContainer* list = Main::Instance().DetailedList();
    list->rlistPanel->setCurrentWidget(this);
    // Has to come before AddRelatives, which takes the group from this label, as the line of
    // descent command does later.
    GrpName->setText(groupName);
    AddRelatives();
    // Kept on the list page and not in this panel; btnClose_MouseUp reads it there to find the way
    // back.
    list->LastListPage = returnPage;
}

void GroupCompareContainer::AddRelatives() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    const std::optional<QVector<GroupComparison::Carrier>> carriers =
        GroupComparison::Carriers(GrpName->text(), profileId.value_or(-1));
    // No result ends here with the old rows in place. Carriers that are all filtered out by
    // segment mode go on instead and leave the list empty.
    if (!carriers) return;
    QVector<qint64> listed;
    // Of three carriers of which one has segments, segment mode lists one and the other mode all
    // three, in the order Carriers gave them.
    for (const GroupComparison::Carrier& carrier : *carriers)
        if (carrier.hasSegments || !btnSegment->isChecked()) listed.append(carrier.relativeId);
    const QHash<qint64, AnalysisRelatives::Relative> read =
        AnalysisRelatives::Read(listed, profileId);
    const std::pair<bool, bool> nameForm = ShownNames::Form();
    // Names made under another setting have to go before the loop below, which makes a shown name
    // only where one is missing or the recorded name has changed.
    if (nameForm != m_shownNameForm) {
        m_shownNames.clear();
        m_shownAncestors = ShownNames();
        m_shownNameForm = nameForm;
    }
    for (auto relative = read.cbegin(); relative != read.cend(); ++relative) {
        // An unknown relative yields a default record here, so a recorded name that is not empty
        // counts as changed. The test with contains covers the rest, such as a known relative with
        // the same name whose shown name was just cleared by a switch of the setting.
        const bool renamed = m_relatives.value(relative.key()).name != relative->name;
        if (renamed || !m_shownNames.contains(relative.key()))
            m_shownNames.insert(relative.key(), Globals::ToPrivitizedName(relative->name));
        // Earlier relatives are kept, not cleared on a reload: after a switch to segment mode,
        // rows of DescendantList may belong to relatives no longer listed above, and they still
        // need their name and colour.
        m_relatives.insert(relative.key(), *relative);
    }
    RelativeListBox->DeleteAllRows();
    // The loop runs over listed and not over the hash, because a QHash has no dependable order.
    for (const qint64 id : listed) {
        const int row = AddRelativeRow(
            RelativeListBox, id, {m_shownNames.value(id), MRCANotes::Shown(read.value(id).note)});
        RelativeListBox->SetRowTag(row, id);
    }
}

void GroupCompareContainer::ShowRelativeRecord(qint64 relativeId) {
    Main& main = Main::Instance();
    // The page is turned only once the record has loaded; if that fails, this panel stays in
    // front.
    if (!main.RelativePage()->LoadRelativeRecord(relativeId, -1)) return;
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
}

void GroupCompareContainer::AddLine(const GroupComparison::Ancestor& ancestor) {
    // The two empty cells after the sequence are the ancestor and the spouse. SetNameCell fills
    // them below, with one set of shown names shared by all lines.
    const int row = AddRelativeRow(
        DescendantList, ancestor.relativeId,
        {m_shownNames.value(ancestor.relativeId), QString::number(ancestor.sequence), {}, {},
         FamilyComparison::YearCell(ancestor.born), ancestor.birthPlace,
         FamilyComparison::YearCell(ancestor.died), ancestor.deathPlace, {}, {}, {}});
    DescendantList->SetNameCell(row, kAncestor, ancestor.name, m_shownAncestors);
    DescendantList->SetNameCell(row, kSpouse, ancestor.spouse, m_shownAncestors);
    // Here the row tag is the ancestor's row and not the relative, unlike in the other two lists.
    // Code that needs the relative has to use RowRelative, which reads the tag of the first cell.
    DescendantList->SetRowTag(row, ancestor.rowId);
}

int GroupCompareContainer::AddRelativeRow(ListBox* list, qint64 relativeId, QStringList cells) {
    const int row = list->AddRow(cells);
    list->SetCellTag(row, 0, relativeId);
    // Under the privacy option the cell shows an altered name, so the recorded one is set as the
    // sort text and the order does not depend on what is shown. The relative has to be in
    // m_relatives by now.
    if (App::Options.Privatize) list->SetCellSortText(row, 0, m_relatives.value(relativeId).name);
    return row;
}

qint64 GroupCompareContainer::RowRelative(const ListBox* list, int row) const {
    return list->CellTag(row, 0).toLongLong();
}

QColor GroupCompareContainer::SourceColor(const ListBox* list, int row) const {
    // A relative missing from m_relatives gives a default record, so the lookup cannot fail; the
    // colour is then that of the default source.
    return Globals::SourceTextColor(m_relatives.value(RowRelative(list, row)).dataSource);
}

// Handlers

void GroupCompareContainer::RelativeListBox_Change() {
    // Without a selection the segments shown so far stay. The return comes before the wait cursor
    // is set, so it cannot leave that cursor on.
    if (AnalysisLists::FirstSelectedRow(*RelativeListBox) < 0) return;
    SegmentListBox->DeleteAllRows();
    Globals::SetWaitCursor();
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    // With btnAll chosen, or without a profile, the segment list stays empty after the clearing
    // above.
    if (btnSegment->isChecked() && profileId) {
        const QVector<qint64> selected = AnalysisLists::SelectedTags(*RelativeListBox);
        for (const GroupComparison::Segment& segment :
             GroupComparison::Segments(selected, *profileId)) {
            const int row = AddRelativeRow(
                SegmentListBox, segment.relativeId,
                {m_shownNames.value(segment.relativeId), segment.group, segment.side,
                 QString::number(segment.chr), Decimal(segment.start), Decimal(segment.end),
                 Decimal(segment.cMs), {}});
            SegmentListBox->SetRowTag(row, segment.relativeId);
        }
        // Set again on every fill, so a column that the user sorted by does not last beyond the
        // next selection.
        SegmentListBox->SetSortedColumn(kChr);
    }
    Globals::SetPointerCursor();
    SegmentListBox->Sort();
}

QStringList GroupCompareContainer::RelativeListBox_ConstructContextualMenu(
    const QPoint& at) const {
    if (!AnalysisLists::MayShowMenu(*RelativeListBox, at)) return {};
    return {kLineOfDescent};
}

bool GroupCompareContainer::RelativeListBox_ContextualMenuAction(const QString& item) {
    if (AnalysisLists::FirstSelectedRow(*RelativeListBox) < 0 ||
        !Main::Instance().CurrentProfile())
        return false;
    if (item.compare(kLineOfDescent, Qt::CaseInsensitive) == 0) {
        // The lines of the new selection replace those of the last one instead of adding to them.
        DescendantList->DeleteAllRows();
        for (const GroupComparison::Ancestor& ancestor : GroupComparison::LinesOfDescent(
                 AnalysisLists::SelectedTags(*RelativeListBox), GrpName->text()))
            AddLine(ancestor);
        // Sorting by relative keeps each line of descent together, as DescendantList_CompareRows
        // then orders it by sequence; the bands need the rows of one relative side by side.
        DescendantList->SetSortedColumn(kLineRelative);
        DescendantList->Sort();
    }
    return true;
}

void GroupCompareContainer::btnSegment_Action() {
    // Needed although AddRelatives clears the list itself: it returns early when it gets no
    // carriers, and the rows of the other mode would then remain.
    RelativeListBox->DeleteAllRows();
    AddRelatives();
}

// One action serves both buttons, because AddRelatives reads the mode from btnSegment, which Qt
// has already unchecked when btnAll reports that it is on.
void GroupCompareContainer::btnAll_Action() { btnSegment_Action(); }

void GroupCompareContainer::btnClose_MouseUp(int, int) {
    RelativeListBox->DeleteAllRows();
    SegmentListBox->DeleteAllRows();
    DescendantList->DeleteAllRows();
    // The caches go after the rows, since rows look up their colours and bands in them.
    m_relatives.clear();
    m_shownNames.clear();
    m_shownAncestors = ShownNames();
    RelativeListContainer* list = Main::Instance().DetailedList();
    list->rlistPanel->setCurrentIndex(int(list->LastListPage));
}

void GroupCompareContainer::RelativeListBox_DoubleClick() {
    const int row = AnalysisLists::FirstSelectedRow(*RelativeListBox);
    if (row >= 0) ShowRelativeRecord(RelativeListBox->RowTag(row).toLongLong());
}

void GroupCompareContainer::SegmentListBox_DoubleClick() {
    const int row = AnalysisLists::FirstSelectedRow(*SegmentListBox);
    if (row >= 0) ShowRelativeRecord(SegmentListBox->RowTag(row).toLongLong());
}

std::optional<int> GroupCompareContainer::SegmentListBox_CompareRows(int row1, int row2,
                                                                     int column) const {
    if (!InList(*SegmentListBox, row1, row2) || column != kChr) return std::nullopt;
    // The start and then the end break ties on the chromosome: for two segments on 5 that both
    // start at 10.0 and end at 15.0 and 20.0, the first two comparisons give 0 and the ends
    // decide. Sorting by another column gets no verdict here.
    for (const int on : {kChr, kStart, kEnd}) {
        const int order =
            Globals::ListboxSort(SegmentListBox->Cell(row1, on), SegmentListBox->Cell(row2, on));
        if (order != 0) return order;
    }
    return 0;
}

std::optional<int> GroupCompareContainer::DescendantList_CompareRows(int row1, int row2,
                                                                     int column) const {
    if (!InList(*DescendantList, row1, row2)) return std::nullopt;
    const auto compare = [&](int on) {
        // Compares the sort text and not the cell, as AddRelativeRow may have put the recorded
        // name there while the cell shows another.
        return Globals::ListboxSort(DescendantList->CellSortText(row1, on),
                                    DescendantList->CellSortText(row2, on));
    };
    if (column == kSeq) return compare(kSeq);
    if (column != kLineRelative) return std::nullopt;
    // Rows of one relative are ordered by sequence: A 2, B 1, A 1 become A 1, A 2, B 1 in
    // ascending order.
    const int order = compare(kLineRelative);
    return order != 0 ? order : compare(kSeq);
}

QColor GroupCompareContainer::DescendantList_RowBackground(int row) {
    // The size is compared as well as the flag, so bands that do not match the current number of
    // rows are never used.
    if (m_bandsStale || m_bands.size() != DescendantList->RowCount()) {
        QStringList names;
        // The recorded names are taken in the present row order, so A, A, B gives the first two
        // rows one band and the third the other.
        for (int at = 0; at < DescendantList->RowCount(); ++at)
            names.append(m_relatives.value(RowRelative(DescendantList, at)).name);
        m_bands = GroupComparison::Bands(names);
        m_bandsStale = false;
    }
    // A row beyond the vector yields false from value() and so the grid colour, not an access out
    // of range.
    return m_bands.value(row) ? App::ColorWhite : App::ColorGrid;
}
