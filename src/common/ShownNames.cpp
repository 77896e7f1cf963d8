/*
 * Returns stored texts unchanged while the privacy option is off, otherwise their disguise, made
 * once per object and then reused.
 */
#include "common/ShownNames.h"

#include "app/App.h"
#include "common/Names.h"

QString ShownNames::Of(const QString& stored) {
    if (!App::Options.Privatize) return stored;
    auto found = m_shown.find(stored);
    if (found == m_shown.end())
        found = m_shown.insert(stored, Globals::ToPrivitizedName(stored));
    return *found;
}

std::pair<bool, bool> ShownNames::Form() {
    return {App::Options.Privatize, App::UseInitialsLastName};
}
