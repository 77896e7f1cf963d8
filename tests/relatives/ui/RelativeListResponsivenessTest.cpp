#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativeListPageCommands.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/GeneratedResearch.h"
#include "support/StatementCounter.h"
#include "support/WatchedCommand.h"

namespace {

// The research database the commands run on: large enough that the longest
// of them ran for seconds while the window froze.
constexpr ResearchSize kResearch{12000, 37, 47, 8};
// The most statements a command without a box may run over the whole list.
constexpr int kWindowThreadStatements = 20;

class RelativeListResponsivenessTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        App::Options.MinimumTotalCMS = 0;
        // Half the relatives lie below the import minimum.
        App::Options.ImportCMS = 270;
        list = window->DetailedList();
        GenerateResearch(kResearch, profile, otherProfile);
        m_path = App::db->Path();
        m_pristine = m_path + ".pristine";
        App::db.reset();
        ASSERT_TRUE(QFile::copy(m_path, m_pristine));
        ASSERT_TRUE(App::OpenDatabase());
        boxed = std::make_unique<BoxedPlatform>(window.get());
        window->show();
    }
    void TearDown() override {
        App::AppLoaded = false;
        boxed.reset();
        QFile::remove(m_pristine);
        RelativePageFixture::TearDown();
    }
    // The database as generated, copied again only when a command changed it,
    // with every relative listed and selected.
    void Restore() {
        if (!m_generated.isEmpty() && ResearchFingerprint() != m_generated) {
            App::db.reset();
            QFile::remove(m_path);
            ASSERT_TRUE(QFile::copy(m_pristine, m_path));
            ASSERT_TRUE(App::OpenDatabase());
        }
        if (m_generated.isEmpty()) m_generated = ResearchFingerprint();
        list->ProfileRelatives.clear();
        list->ClearList();
        list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
        ASSERT_EQ(list->RelativeListBox->RowCount(), kResearch.relatives);
        list->RelativeListBox->selectAll();
    }
    // Runs the command from the menu, the user clicking Cancel when asked;
    // gives whether the user could.
    bool Run(const QString& item, bool cancel) {
        boxed->works.clear();
        boxed->paintedBeforeWork.clear();
        boxed->worker.Clear();
        std::optional<Canceller> canceller;
        if (cancel) canceller.emplace();
        const StatementCounter counter(*App::db);
        list->RelativeListBox_ContextualMenuAction(item);
        statements = counter.CountBesidesListedIds();
        return canceller && canceller->clicked;
    }
    // Every cell of the list, row by row.
    QStringList Cells() const {
        QStringList cells;
        const ListBox* box = list->RelativeListBox;
        for (int row = 0; row < box->RowCount(); ++row)
            for (int column = 0; column < box->ColumnCount(); ++column)
                cells.append(box->Cell(row, column));
        return cells;
    }

    std::unique_ptr<BoxedPlatform> boxed;
    RelativeListContainer* list = nullptr;
    // The statements of the last run, besides those that fill the listed Ids.
    int statements = 0;

  private:
    QString m_path;
    QString m_pristine;
    QString m_generated;
};

TEST_F(RelativeListResponsivenessTest, EveryBulkCommandAndAnalysisKeepsTheWindowServed) {
    QVector<RelativeListCommand> commands = RelativeListBulkCommands();
    commands += RelativeListPageCommands::Analysis();
    Restore();
    const QString generated = ResearchFingerprint();
    const QStringList cells = Cells();
    for (const RelativeListCommand& command : commands) {
        SCOPED_TRACE(command.text.toStdString());
        const bool cancelled = Run(command.text, true);
        if (!boxed->works.isEmpty()) {
            EXPECT_TRUE(cancelled) << "the box offered Cancel while it worked";
        }
        if (cancelled) {
            EXPECT_EQ(ResearchFingerprint(), generated) << "a Cancel undoes the command whole";
            EXPECT_EQ(Cells(), cells);
        }
        Restore();
        Run(command.text, false);
        if (boxed->works.isEmpty()) {
            // What stays on the window thread reads the list in a few
            // statements, however many relatives it holds.
            EXPECT_LE(statements, kWindowThreadStatements);
        } else {
            EXPECT_TRUE(boxed->ServedEveryWork());
        }
        EXPECT_FALSE(boxed->paintedBeforeWork.contains(false)) << "a box was not painted first";
        Restore();
    }
}

}  // namespace
