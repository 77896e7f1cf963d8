/*
 * Builds the quick-start page, where the user picks for each testing company the origin of its
 * data and then activates the matching built-in templates. Each origin is a radio button with a
 * row of marks for the kinds of data it delivers, and each company has its own exclusive button
 * group. Activation turns the checked buttons into pairs of provider and data source, collects the
 * template rows of those pairs from the containing page's list, and lets that page store them and
 * refill its list. The page must therefore outlive this widget.
 */
#include "import/ui/BasicTemplate.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>

#include "app/Dialogs.h"
#include "import/TemplateRows.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomRadioButton.h"
#include "ui/Fonts.h"

namespace {

// Controls are placed in the coordinates of this size, and the resizer is given the same size to
// scale from.
constexpr int kDesignWidth = 484;
constexpr int kDesignHeight = 560;
// Used both for the step between origins and for the height of their group box, so the two stay in
// agreement.
constexpr int kRowHeight = 24;
// Where the data-type marks and their headings stand.
constexpr int kMarksLeft = 200;
constexpr int kMarksWidth = 275;

// The kinds of data an origin delivers, marked under the column headings.
enum Kinds { kRelative = 1, kChromosome = 2, kTriangulation = 4, kICW = 8 };

// The marks line up with their headings by character position, which works only where every
// character has the same width. The families are tried in order, and the style hint asks for a
// typewriter face should none of them be installed.
QFont FixedWidth() {
    QFont font = Fonts::Georgia();
    font.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    return font;
}

// An "x" under the middle of each heading of "Relative  Chromosome  Triangulation  ICW".
QString Marks(int kinds) {
    // The length is that of the heading text, 40 characters. Relative starts at 0, Chromosome at
    // 10, Triangulation at 22 and ICW at 37, so kRelative | kChromosome puts an x at 3 and 14 and
    // leaves the rest blank.
    QString marks(40, ' ');
    if (kinds & kRelative) marks[3] = 'x';
    if (kinds & kChromosome) marks[14] = 'x';
    if (kinds & kTriangulation) marks[28] = 'x';
    if (kinds & kICW) marks[38] = 'x';
    return marks;
}

QLabel* Text(QWidget* parent, const QString& text, const QRect& place, const QFont& font,
             Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// The button has no parent yet; AddGroup gives it one. A new button must therefore also be listed
// in one of the AddGroup calls, or it is neither shown on the page nor deleted with it.
CustomRadioButton* Radio(const char* name, const QString& caption, const QString& help) {
    auto* button = new CustomRadioButton(caption);
    button->setObjectName(name);
    button->SetHelp(help);
    return button;
}

}  // namespace

// Pairs a button with the Kinds flags from which AddGroup draws its marks.
struct BasicTemplate::Origin {
    CustomRadioButton* button;
    int kinds;
};

BasicTemplate::BasicTemplate(DataTemplateContainer& page, QWidget* parent)
    : QWidget(parent),
      btn23(Radio("btn23", "23andMe", "Data is being downloaded from the new 23andMe website")),
      btn23DG(Radio("btn23DG", "DNAGedcom Client",
                    "Data is being collected by the DNAGedcom client and "
                    "downloaded from that app")),
      btn529(Radio("btn529", "529andYou",
                   "Data is being collected by 529andYou then downloaded from the "
                   "529andYou chrome extenstion")),
      btnFTDNA(
          Radio("btnFTDNA", "FTDNA", "Data is being downloaded directly from the FTDNA website")),
      btnFTDG(Radio("btnFTDG", "DNAGedcom Client",
                    "Data is being collected on DNAGedcom and downloaded from that website")),
      btnGenesisBasic(Radio("btnGenesisBasic", "GedMatch Free",
                            "Data is being copy and pasted from the Free Gedmatch functions")),
      btnGenesisTier1(Radio("btnGenesisTier1", "GedMatch Tier1",
                            "Data is being copy and pasted from the Tier 1 Gedmatch functions")),
      btnMHDGC(Radio("btnMHDGC", "DNAGedcom Client",
                     "Data is being downloaded via the DNAGedcom Client")),
      btnMH(Radio("btnMH", "MyHeritage",
                  "Data is being downloaded directly from the MyHeritage website")),
      btnMHDC(Radio("btnMHDC", "DNAGedcom Client",
                    "Data is being collected and downloaded via the DNAGedcom Client")),
      btnMHPT(Radio("btnMHPT", "Zovararu Vevir",
                    "Data is being collected via the Zovararu Vevir Chrome extension")),
      btnClear(TemplateControls::Button(this, {20, 522, 150, 22}, "Clear Selections",
                                        "Clear basic import selections")),
      btnActivateTemplates(
          TemplateControls::Button(this, {314, 522, 150, 22}, "Activate Data Templates",
                                   "Activate associated data import templates from selections")),
      m_page(page) {
    setObjectName("BasicBox");
    setFont(Fonts::Georgia());
    resize(kDesignWidth, kDesignHeight);
    BuildHeader();
    // The tops follow from the box heights: three origins take 24 + 3 * 24 = 96 pixels, so this
    // box covers 150 to 245 and the next one starts at 245, sharing the border row. Another origin
    // in a group means moving the groups below it.
    AddGroup("New 23andMe Extracts", 150,
             {{btn23, kRelative | kChromosome},
              {btn23DG, kRelative | kChromosome | kTriangulation},
              {btn529, kRelative | kChromosome | kTriangulation}});
    AddGroup("FTDNA Extracts", 245,
             {{btnFTDNA, kRelative | kChromosome}, {btnFTDG, kRelative | kChromosome | kICW}});
    AddGroup("GedMatch Extracts", 316,
             {{btnGenesisBasic, kRelative | kChromosome},
              {btnGenesisTier1, kRelative | kChromosome | kTriangulation},
              {btnMHDGC, kRelative | kChromosome}});
    AddGroup("MyHeritage Extracts", 411,
             {{btnMH, kRelative | kChromosome},
              {btnMHDC, kTriangulation | kICW},
              {btnMHPT, kTriangulation | kICW}});
    connect(btnClear, &CustomButton::MouseUp, this, &BasicTemplate::btnClear_MouseUp);
    connect(btnActivateTemplates, &CustomButton::MouseUp, this,
            &BasicTemplate::btnActivateTemplates_MouseUp);
    // Comes last, when the controls stand at their design places.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void BasicTemplate::BuildHeader() {
    QFont title = Fonts::Georgia();
    title.setBold(true);
    title.setUnderline(true);
    Text(this, "Basic Quick Start Template Selection", {0, 10, kDesignWidth, 22}, title,
         Qt::AlignCenter);
    QFont italic = Fonts::Georgia();
    italic.setItalic(true);
    QLabel* note = Text(this,
                        "These are the only builtin templates supported by TSK.  Select the "
                        "origin of each data source that is to be imported and the associated "
                        "templates will be activated.",
                        {20, 38, 444, 60}, italic, Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    Text(this, "-------  Type of Data Collected  -------", {kMarksLeft, 104, kMarksWidth, 18},
         FixedWidth(), Qt::AlignLeft | Qt::AlignVCenter);
    // Marks counts on the exact spacing of this text; a changed heading needs new positions there.
    // Both use the same left edge and font.
    Text(this, "Relative  Chromosome  Triangulation  ICW", {kMarksLeft, 122, kMarksWidth, 18},
         FixedWidth(), Qt::AlignLeft | Qt::AlignVCenter);
}

void BasicTemplate::AddGroup(const QString& title, int top, const QVector<Origin>& origins) {
    // The buttons and their marks stand on the box rather than in it, so that
    // the resizing scales them with the rest.
    auto* box = new QGroupBox(title, this);
    box->setGeometry(10, top, kDesignWidth - 20, 24 + kRowHeight * int(origins.size()));
    // The buttons of all companies have this widget as their parent, so the parent cannot tell the
    // companies apart. The button group, exclusive by default, is what limits the choice to one
    // origin per company.
    auto* group = new QButtonGroup(this);
    m_groups.append(group);
    // For the box at 150 the rows stand at 170, 194 and 218.
    int rowTop = top + 20;
    for (const Origin& origin : origins) {
        origin.button->setParent(this);
        origin.button->setGeometry(22, rowTop, 170, 22);
        group->addButton(origin.button);
        Text(this, Marks(origin.kinds), {kMarksLeft, rowTop, kMarksWidth, 22}, FixedWidth(),
             Qt::AlignLeft | Qt::AlignVCenter);
        rowTop += kRowHeight;
    }
}

void BasicTemplate::resizeEvent(QResizeEvent* event) {
    ResizeMyControls1.SizAll(this);
    QWidget::resizeEvent(event);
}

void BasicTemplate::AddTemplates(const QString& provider, const QString& dataSource) {
    Globals::AddTemplatesToDatabase(TemplatesOf(provider, dataSource));
}

// Reads the page's list at the time of the call, since that list is still unfilled while this
// widget is constructed. Whole fields are compared, so GedMatch does not also pick the rows of
// GedMatch Tier 1. No match gives an empty list.
QStringList BasicTemplate::TemplatesOf(const QString& provider, const QString& dataSource) const {
    QStringList rows;
    for (const QString& row : m_page.BuiltinTemplates) {
        const QStringList fields = row.split('|');
        // The first two fields are read below, so a shorter row has to be passed over.
        if (fields.size() < 2) continue;
        if (fields.at(0).compare(provider, Qt::CaseInsensitive) == 0 &&
            fields.at(1).compare(dataSource, Qt::CaseInsensitive) == 0)
            rows.append(row);
    }
    return rows;
}

void BasicTemplate::btnActivateTemplates_MouseUp(int, int) {
    if (!DataTemplateContainer::MayReplaceTemplates()) return;
    struct Choice {
        CustomRadioButton* button;
        QVector<QPair<QString, QString>> pairs;
    };
    // The texts must equal the first two fields of the built-in rows, apart from case. Some
    // origins need two pairs. MyHeritage / MyHeritage appears under three buttons, but these share
    // one group, so its rows are collected once at most.
    const Choice choices[] = {
        {btn529, {{"529andYou", "23andMe"}}},
        {btn23, {{"23andMe", "23andMe"}}},
        {btn23DG, {{"DNAGedcom", "23andMe"}}},
        {btnFTDNA, {{"FTDNA", "FTDNA"}}},
        {btnFTDG, {{"DNAGedcom", "FTDNA"}}},
        {btnGenesisBasic, {{"GedMatch", "GedMatch"}}},
        {btnGenesisTier1, {{"GedMatch Tier 1", "GedMatch"}}},
        {btnMHDC, {{"MyHeritage", "MyHeritage"}, {"DNAGedcom", "MyHeritage"}}},
        {btnMHPT, {{"MyHeritage", "MyHeritage"}, {"Zovararu Vevir", "MyHeritage"}}},
        {btnMHDGC, {{"DNAGedcom", "GedMatch"}}},
        {btnMH, {{"MyHeritage", "MyHeritage"}}},
    };
    QStringList rows;
    for (const Choice& choice : choices) {
        if (!choice.button->isChecked()) continue;
        for (const auto& [provider, dataSource] : choice.pairs)
            rows += TemplatesOf(provider, dataSource);
    }
    // The message appears only when the page reports the rows as stored.
    if (!m_page.ActivateTemplates(rows)) return;
    Globals::ShowMsg(
        "Templates added.  Use Import Data in Top Menu to import data.  Use the Chrome Browser "
        "for copy/paste.");
}

void BasicTemplate::btnClear_MouseUp(int, int) {
    for (QButtonGroup* group : m_groups) {
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted for the moment and then restored.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) button->setChecked(false);
        group->setExclusive(true);
    }
}
