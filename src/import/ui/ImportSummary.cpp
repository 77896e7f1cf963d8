/*
 * Shows the counted outcome messages of an import in a two-column list, with buttons for the log
 * file and for closing. The constructor lays the controls out at a fixed design size, then
 * Event_Open prepares the resizer, places the window, sizes the columns and fills the list. Later
 * resizes scale the controls first and then divide the list's width again. Closing goes through
 * done, which empties the list and runs the caller's callback.
 */
#include "import/ui/ImportSummary.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "import/ImportLog.h"
#include "import/ImportThread.h"
#include "import/ui/TemplateControls.h"
#include "ui/CustomButton.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/RectangleShape.h"
#include "ui/Windows.h"

namespace {

constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 316;

using TemplateControls::Button;

// Every row in its alternating colour, whatever the selection.
void PaintAlternatingRow(QPainter& painter, const QRect& area, int row, int, bool) {
    painter.fillRect(area, row % 2 == 0 ? App::ColorGrid : App::ColorWhite);
}

ListBox* Counters(QWidget* parent) {
    auto* list = new ListBox(parent);
    list->setObjectName("ErrorList");
    list->setGeometry(11, 10, 298, 240);
    list->setFont(Fonts::Georgia());
    list->SetColumnCount(2);
    list->SetHeadings({"Message", "Quantity"});
    list->SetColumnAlignment(0, Qt::AlignRight);
    list->SetColumnAlignment(1, Qt::AlignRight);
    list->verticalHeader()->setDefaultSectionSize(25);
    // The longest outcome words take a second line rather than losing their end.
    list->setWordWrap(true);
    // Row heights follow the wrapped text, so a message that needs two lines gets a taller row.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    list->horizontalHeader()->setStretchLastSection(true);
    // SizeColumns subtracts the scroll bar's width in every case, so the bar has to be there even
    // when the rows fit.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->PaintRowBackground = &PaintAlternatingRow;
    return list;
}

QLabel* Note(QWidget* parent) {
    auto* label = new QLabel("Note that log file is reused.  Save to retain.", parent);
    label->setObjectName("Label1");
    label->setGeometry(11, 252, 298, 25);
    QFont italic = Fonts::Georgia();
    italic.setItalic(true);
    label->setFont(italic);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

ImportSummary::ImportSummary(QWidget* parent, double ratio, std::function<void()> onClosed)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Rectangle1(TemplateControls::Panel(this, {0, 0, 320, 317}, QColor(0xEC, 0xEC, 0xEC))),
      ErrorList(Counters(this)),
      Label1(Note(this)),
      btnShowLog(Button(this, {11, 280, 120, 22}, "Show Log File", {})),
      btnClose(Button(this, {189, 280, 120, 22}, "Close", {})),
      m_onClosed(std::move(onClosed)) {
    setObjectName("ImportSummary");
    setWindowTitle("Import Summary");
    Rectangle1->setObjectName("Rectangle1");
    btnShowLog->setObjectName("btnShowLog");
    btnClose->setObjectName("btnClose");
    connect(btnShowLog, &CustomButton::MouseUp, this, &ImportSummary::btnShowLog_MouseUp);
    connect(btnClose, &CustomButton::MouseUp, this, &ImportSummary::btnClose_MouseUp);
    Event_Open(ratio);
}

void ImportSummary::Event_Open(double ratio) {
    // A resize reaches SizAll through resizeEvent, so the resizer gets the design size before the
    // window is placed.
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    Globals::PlaceWindow(this, ratio, {kDesignWidth, kDesignHeight});
    SizeColumns();
    FillList();
}

void ImportSummary::FillList() {
    QVector<ErrorMessage> counters = ImportLog::TakeCounters();
    // Messages are ordered without regard to case; those that differ only in case count as equal
    // and keep the order in which the counters came.
    std::stable_sort(counters.begin(), counters.end(),
                     [](const ErrorMessage& a, const ErrorMessage& b) {
                         return a.Desc.compare(b.Desc, Qt::CaseInsensitive) < 0;
                     });
    for (const ErrorMessage& counter : counters)
        ErrorList->AddRow({counter.Desc, QString::number(counter.Qty)});
}

// The message takes 70 % of the room beside the scroll bar and the count the
// rest, measured on the list itself: its viewport has its size only once shown.
void ImportSummary::SizeColumns() {
    const int room = ErrorList->width() - 2 * ErrorList->frameWidth() -
                     ErrorList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a list 298 wide, a frame of 1 and a scroll bar of 16, room is 280, the message gets 196
    // and the count 84. The count takes the remainder instead of its own 30 %, so rounding never
    // leaves a gap.
    const int message = room * 7 / 10;
    ErrorList->SetColumnWidths({message, room - message});
}

void ImportSummary::changeEvent(QEvent* event) {
    // The constructor sets a title before the resizer is initialised, and that one is not fitted.
    // The title a caller sets afterwards, as ShowImportSummary does, is.
    if (event->type() == QEvent::WindowTitleChange && ResizeMyControls1.IsInitialised())
        Globals::FitTitle(this);
    QDialog::changeEvent(event);
}

void ImportSummary::resizeEvent(QResizeEvent* event) {
    // The list must have its new width before SizeColumns measures it.
    ResizeMyControls1.SizAll(this);
    SizeColumns();
    QDialog::resizeEvent(event);
}

void ImportSummary::btnShowLog_MouseUp(int, int) {
    // While an import is running, a click does nothing and shows no message.
    if (ImportThread::isImportRunning()) return;
    const QString path = ImportLog::FilePath();
    if (!QFileInfo::exists(path)) {
        Globals::ShowMsg("Logfile not found");
        return;
    }
    Globals::OpenAddress(QUrl::fromLocalFile(path).toString(),
                         "Cannot open log file",
                         QDir::toNativeSeparators(path));
}

void ImportSummary::btnClose_MouseUp(int, int) {
    // For a visible dialog Qt turns close into reject and so into done, as it does for the title
    // bar's close button; the clean-up therefore stands in done alone.
    close();
}

void ImportSummary::done(int result) {
    ErrorList->DeleteAllRows();
    // Runs before QDialog::done hides the window and ends its event loop, so the callback has
    // finished by the time a caller waiting on the dialog continues.
    if (m_onClosed) m_onClosed();
    QDialog::done(result);
}
