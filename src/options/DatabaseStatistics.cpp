/*
 * Counts three tables with one query each and joins the results into labelled text lines.
 */
#include "options/DatabaseStatistics.h"

#include <QLocale>

#include "app/App.h"

namespace Globals {

QString CountText(qint64 count) {
    // The locale is fixed, so the commas do not depend on the user's settings.
    static const QLocale grouping(QLocale::English, QLocale::UnitedStates);
    return grouping.toString(count);
}

QString DatabaseStatistics() {
    const struct {
        const char* label;
        const char* query;
    } lines[] = {
        {"Relatives:  ", "Select count(*) As Recount from Relatives"},
        {"DNA Segments:  ", "Select count(*) As Recount from Matches"},
        {"Triangulations:  ", "Select count(*) As Recount from Triangulations"},
    };
    QString text;
    for (const auto& line : lines) {
        // Each count is read separately, so a failed one does not suppress the others.
        const std::optional<RowSet> count = App::GetData(line.query);
        if (count) text += line.label + CountText(count->Integer("Recount")) + '\n';
    }
    return text;
}

}  // namespace Globals
