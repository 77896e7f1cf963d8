/*
 * Finds one built-in import template by its exact description, parsing the rows in order and
 * passing over those that do not parse.
 */
#pragma once

#include <gtest/gtest.h>

#include "db/RowSet.h"
#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "records/DataTemplate.h"

// The built-in template of that description.
inline DataTemplate BuiltinTemplate(const QString& description) {
    for (const QString& row : BuiltinTemplates::Rows()) {
        std::optional<DataTemplate> parsed = TemplateRows::Parse(row);
        if (parsed && parsed->Description == description) return *parsed;
    }
    // ADD_FAILURE does not stop the test; the caller goes on with a default-constructed template.
    ADD_FAILURE() << description.toStdString();
    return {};
}
