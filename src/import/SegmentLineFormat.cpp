/*
 * Works out once, in the constructor, what each line's parse would otherwise derive again from the
 * settings; afterwards the object is only read.
 */
#include "import/SegmentLineFormat.h"

#include "common/Overlap.h"
#include "common/SourceLookups.h"
#include "import/MyHeritageIds.h"

SegmentLineFormat::SegmentLineFormat(const ImportFields::Settings& settings)
    : m_hasMap(!settings.InputColumns.isEmpty()),
      m_sourceCode(Globals::ToMatchSourceCode(settings.MatchSource)),
      m_dividesBasePairs(Globals::DividesBasePairs(settings.MatchSource)),
      m_isMyHeritage(MyHeritageIds::IsSource(settings.MatchSource)),
      m_is23andMe(settings.MatchSource.compare("23andMe", Qt::CaseInsensitive) == 0) {
    ImportFields::ForEachPair(settings.InputColumns, [this](qint64 key, const QString& column) {
        m_pairs.append({key, ImportFields::FieldIndex(column)});
    });
    if (const Profile* profile = settings.CurrentProfile.get()) {
        // The first key whose source name matches, ignoring case, wins; with no profile or no such
        // key, m_profileKey stays empty.
        for (const ProfileKey& key : profile->ProfileKeys) {
            if (key.SourceName.compare(settings.MatchSource, Qt::CaseInsensitive) == 0) {
                m_profileKey = key.ProfileKey;
                break;
            }
        }
    }
}
