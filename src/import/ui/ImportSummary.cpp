#include "import/ui/ImportSummary.h"

#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "import/ImportLog.h"
#include "import/ImportThread.h"
#include "ui/Windows.h"

namespace {

constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 316;

// Fills every cell with its row's colour and draws no selection colour.
class AlternatingRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->fillRect(option.rect, index.row() % 2 == 0 ? App::ColorGrid : App::ColorWhite);
        QStyleOptionViewItem cell(option);
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        cell.palette.setColor(QPalette::Text, App::ColorBlack);
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

}  // namespace

ImportSummary::ImportSummary(QWidget* parent, double ratio, std::function<void()> onClosed)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_onClosed(std::move(onClosed)) {
    setObjectName("ImportSummary");
    setWindowTitle("Import Summary");

    auto* frame = new QFrame(this);
    frame->setObjectName("Rectangle1");
    frame->setGeometry(0, 0, 320, 317);
    frame->setStyleSheet(
        "#Rectangle1 { border: 5px solid; border-top-color: #408080; border-left-color: #408080;"
        " border-bottom-color: #AAD5D5; border-right-color: #AAD5D5; background: #ECECEC; }");

    m_rows = new QStandardItemModel(0, 2, this);
    m_rows->setHorizontalHeaderLabels({"Message", "Quantity"});
    m_errorList = new QTableView(this);
    m_errorList->setObjectName("ErrorList");
    m_errorList->setGeometry(11, 10, 298, 240);
    m_errorList->setModel(m_rows);
    m_errorList->setItemDelegate(new AlternatingRows(m_errorList));
    m_errorList->setFont(QFont("Georgia"));
    m_errorList->verticalHeader()->hide();
    m_errorList->verticalHeader()->setDefaultSectionSize(25);
    m_errorList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_errorList->horizontalHeader()->setStretchLastSection(true);
    m_errorList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_errorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_errorList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_errorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_errorList->setShowGrid(false);

    m_label1 = new QLabel("Note that log file is reused.  Save to retain.", this);
    m_label1->setObjectName("Label1");
    m_label1->setGeometry(11, 252, 298, 25);
    QFont italic("Georgia");
    italic.setItalic(true);
    m_label1->setFont(italic);
    m_label1->setAlignment(Qt::AlignCenter);

    m_btnShowLog = new QPushButton("Show Log File", this);
    m_btnShowLog->setObjectName("btnShowLog");
    m_btnShowLog->setGeometry(11, 280, 120, 22);
    connect(m_btnShowLog, &QPushButton::clicked, this, &ImportSummary::btnShowLog_MouseUp);

    m_btnClose = new QPushButton("Close", this);
    m_btnClose->setObjectName("btnClose");
    m_btnClose->setGeometry(189, 280, 120, 22);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::close);

    resize(Globals::OpeningSize(ratio, {kDesignWidth, kDesignHeight}));
    Globals::CentreOnMainScreen(this);
    FillList();
}

void ImportSummary::FillList() {
    QVector<ErrorMessage> counters = ImportLog::TakeCounters();
    std::stable_sort(counters.begin(), counters.end(),
                     [](const ErrorMessage& a, const ErrorMessage& b) {
                         return a.Desc.compare(b.Desc, Qt::CaseInsensitive) < 0;
                     });
    for (const ErrorMessage& counter : counters) {
        QList<QStandardItem*> row = {new QStandardItem(counter.Desc),
                                     new QStandardItem(QString::number(counter.Qty))};
        for (QStandardItem* cell : row) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_rows->appendRow(row);
    }
}

void ImportSummary::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_errorList->setColumnWidth(0, m_errorList->viewport()->width() * 7 / 10);
}

void ImportSummary::btnShowLog_MouseUp() {
    if (ImportThread::isImportRunning()) return;
    try {
        const QString path = ImportLog::FilePath();
        if (!QFileInfo::exists(path)) {
            Globals::ShowMsg("Logfile not found");
            return;
        }
        Platform::Current().OpenUrl(QUrl::fromLocalFile(path).toString());
    } catch (...) {
        Globals::ShowMsg("Cannot open log file");
    }
}

void ImportSummary::done(int result) {
    m_rows->removeRows(0, m_rows->rowCount());
    if (m_onClosed) m_onClosed();
    QDialog::done(result);
}
