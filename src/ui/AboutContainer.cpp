/*
 * Builds the welcome page: two columns of fixed text with links between them, and a donation
 * button above a line of appeal. The constructor creates and places the children by coordinates on
 * a page of 1200 by 570, and calls InitResizing once they are all there. A click on a link or on
 * the button ends in OpenLink with that item's address. The background picture is painted
 * separately, in paintEvent.
 */
#include "ui/AboutContainer.h"

#include <QLabel>
#include <QPainter>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "ui/Canvas.h"
#include "ui/CustomLabelAction.h"
#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/ProductLinks.h"

namespace {

// The address is passed twice, to be opened and to go with the message, which asks the user to
// copy it.
void OpenLink(const QString& url) {
    Globals::OpenAddress(url, "The web page could not be opened: copy its address into a browser",
                         url);
}

// Neighbouring literals join with nothing between them, so a piece whose sentence runs on must end
// with its own space. The label wraps long lines itself; \n is only for real breaks. QLabel
// guesses whether a text is rich text, so an HTML tag put in here could turn the whole text into
// HTML and lose those breaks.
const char* const kDevelopersComments =
    "Tesselkin helps you manage the data that you collect in your autosomal DNA research. "
    "All of it is stored locally on your own computer, not in the cloud or on a server.\n"
    "\n"
    "TSK is a complicated app, as is its subject, and when an import or a page does not show "
    "what you expect there is usually a simple cause; here are the most common:\n"
    "1.  The profile is not set up correctly\n"
    "2.  Data in the import file has quotes in the data fields\n"
    "3.  Data in the import file contains Enter, LF or CR characters in the data fields\n"
    "4.  An incorrect import template was used\n"
    "5.  The Chrome browser was not used to copy/paste data\n"
    "6.  Relatives data must be imported before chromosome browser data\n"
    "7.  Options may be set to exclude data that you want to include\n"
    "8.  The filters on the Chromosome Browser are not checked\n"
    "\n"
    "It is the USER'S responsibility to BACKUP their data. (Files -> Backup)  Backup and "
    "restore are fast but recreating a database is not!\n"
    "\n"
    "Best practice is to BACKUP at:\n"
    "   - The beginning of each session;\n"
    "   - Before a data import as import formats may change; and\n"
    "   - At the end of the session.";

// Fills the right column, in a label of the same size as the left one's. The tab and menu names
// are typed out here, so renaming one in the program means changing it here as well.
const char* const kGettingStarted =
    "Please watch the videos and read the user guide before you begin. Then experiment before "
    "you start a database in earnest: set up some profiles, load some small data files and a "
    "gedcom, look at the tabs and assign some random MRCAs to see how the Segment Map works.\n"
    "\n"
    "Basic steps to get started:\n"
    "1.  Set up profiles in Profiles Tab\n"
    "2.  Load gedcom in Ancestors Tab\n"
    "3.  Review the App Settings in Options\n"
    "4.  If applicable, export and load data from old app\n"
    "5.  Select and activate Import Data templates in Options\n"
    "6.  Import data from DNA testing companies\n"
    "\n"
    "After starting a permanent database, you can continue to experiment by using the File "
    "functions to back up your database.\n"
    "1.  File -> Backup\n"
    "2.  Experiment to see how the app works\n"
    "3.  File -> Restore (backup file)\n"
    "\n"
    "Import data updates can be long, and the app may look locked up although the progress is "
    "shown at the bottom of the page. For a particularly long update you can switch on the "
    "in-memory journaling option, after you have made a backup.";

}  // namespace

// AddLink may run in the initialiser list because the base class is complete by then and the
// function uses no field of this class. Places are x, y, width and height: a link at 522 and 160
// wide ends at 682, in the gap between the left column, which ends at 490, and the right one,
// which starts at 712.
AboutContainer::AboutContainer(QWidget* parent)
    : PageContainer(parent, {1200, 570}),
      LinkWebsite(AddLink("TSK Website", "Click to open TSK Web Page", ProductLinks::WebSite,
                          {522, 100, 160, 22})),
      LinkWebsite1(AddLink("TSK User Guide", "Click to open TSK User Guide",
                           ProductLinks::UserGuide, {522, 130, 160, 22})),
      LinkVideo(AddLink("Tesselkin Videos", "Click to open browser to TSK video tutorials",
                        ProductLinks::Videos, {522, 160, 160, 22})),
      LinkUserGroup(AddLink("Facebook Users Group",
                            "Click to open Facebook users group in browser",
                            ProductLinks::UsersGroup, {520, 190, 160, 22})),
      LinkNewRelease(AddLink("Check for New Release", "Click to open website download page",
                             ProductLinks::Download, {520, 224, 160, 22})),
      btnDonate(new Canvas(&Pictures::PaintDonate, this)) {
    setObjectName("AboutPage");
    setFont(Fonts::Georgia());
    QFont title = Fonts::Georgia(20);
    title.setBold(true);
    title.setItalic(true);
    // Centred on the page: 222 plus half of 756 is 600, half the page's width. AddLabel sets the
    // plain font itself, so a label's special font has to be set on what it returns.
    AddLabel("Welcome to Tesselkin", {222, 0, 756, 49}, Qt::AlignCenter)->setFont(title);
    QFont heading = Fonts::Georgia();
    heading.setBold(true);
    heading.setItalic(true);
    AddLabel("Developer's Comments", {30, 50, 460, 22}, Qt::AlignCenter)->setFont(heading);
    AddLabel("Getting Started", {712, 50, 460, 22}, Qt::AlignCenter)->setFont(heading);
    // Both long texts start at 73 and are 441 high, so they end at 514, just above the donation
    // button at 520. Text that needs more height than that is cut off.
    AddLabel(kDevelopersComments, {30, 73, 460, 441}, Qt::AlignLeft | Qt::AlignTop);
    AddLabel(kGettingStarted, {712, 73, 460, 441}, Qt::AlignLeft | Qt::AlignTop);
    btnDonate->setObjectName("btnDonate");
    btnDonate->setGeometry(554, 520, 76, 22);
    // The Canvas is handed only a paint function, so the hand cursor, the click and the status
    // help are set up here, whereas a link gets its help text through SetHelp.
    btnDonate->setCursor(Qt::PointingHandCursor);
    connect(btnDonate, &Canvas::MouseUp, this,
            [] { OpenLink(ProductLinks::Donation); });
    connect(btnDonate, &Canvas::MouseEnter, this,
            [] { MainLink::Current().SetStatus("Click to make a Paypal donation"); });
    // Puts the credit line back in the status; without this the donation hint would stay after the
    // mouse has left.
    connect(btnDonate, &Canvas::MouseExit, this,
            [] { MainLink::Current().SetStatus(App::CreditLine()); });
    QFont appeal = Fonts::Georgia();
    appeal.setItalic(true);
    AddLabel("Tesselkin's continued development and enhancements are funded by your donations.",
             {162, 545, 876, 25}, Qt::AlignCenter)
        ->setFont(appeal);
    InitResizing();
}

// The label is a child of the page, which deletes it, so callers may ignore the returned pointer
// or use it to change the font.
QLabel* AboutContainer::AddLabel(const QString& text, const QRect& place,
                                 Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
    label->setAlignment(alignment);
    // Wrapping follows from the alignment: the two long texts pass AlignTop and wrap, while
    // AlignCenter does not contain that flag, so headings and the appeal stay on one line.
    label->setWordWrap(alignment & Qt::AlignTop);
    label->setFont(Fonts::Georgia());
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

CustomLabelAction* AboutContainer::AddLink(const QString& text, const QString& help,
                                           const QString& url, const QRect& place) {
    auto* link = new CustomLabelAction(text, this);
    link->setGeometry(place);
    link->setAlignment(Qt::AlignCenter);
    QFont font = Fonts::Georgia();
    font.setUnderline(true);
    link->setFont(font);
    link->SetHelp(help);
    link->setCursor(Qt::PointingHandCursor);
    // The address is captured by value, since the parameter is only a reference and the click
    // comes long after this call has returned.
    connect(link, &CustomLabelAction::MouseUp, this, [url] { OpenLink(url); });
    return link;
}

// Qt paints child widgets after their parent, so the tree covers the page's whole area yet stays
// behind the texts and links.
void AboutContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Pictures::PaintTree(painter, rect());
}
