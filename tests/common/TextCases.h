#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>

#include "support/QtPrinters.h"

struct TextCase {
    QString input;
    QString expected;
};

// Checks that the function turns every input of the table into its expected text.
template <typename Function>
void ExpectMaps(Function function, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(function(c.input), c.expected) << "input: \"" << c.input.toStdString() << '"';
}
