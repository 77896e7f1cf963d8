#include <gtest/gtest.h>

#include "ui/Windows.h"

TEST(WindowsTest, TheOpeningSizeScalesTheDesignAndShrinksToFitTheRoom) {
    const struct {
        double ratio;
        QSize design;
        QSize room;
        QSize size;
    } cases[] = {
        {1.0, {1280, 720}, {1584, 952}, {1280, 720}},
        {1.25, {1280, 720}, {1584, 952}, {1584, 891}},
        // Too wide: scaled down with its proportions.
        {1.336, {1280, 720}, {1584, 952}, {1584, 890}},
        // Too high.
        {2.0, {600, 600}, {1584, 952}, {952, 952}},
        // Small scaled sides keep the design size, which may not fit either.
        {0.1, {800, 400}, {700, 900}, {700, 350}},
        // No room known: the scaled size as it is.
        {1.5, {600, 400}, {}, {900, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QSize size = Globals::OpeningSize(c.ratio, c.design, c.room);
        EXPECT_EQ(size, c.size);
        if (!c.room.isEmpty()) {
            EXPECT_LE(size.width(), c.room.width());
            EXPECT_LE(size.height(), c.room.height());
        }
    }
}
