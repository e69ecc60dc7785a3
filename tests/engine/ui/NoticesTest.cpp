#include "engine/ui/Notices.h"

#include <gtest/gtest.h>

using Velmora::Notices;

TEST(NoticesTest, NoticesWaitForDismissToastsFadeByThemselves) {
    Notices n;
    const auto kept = n.Show("save kept aside");
    const auto toast = n.Toast("screenshot written", 1.0f);
    n.Update(0.6f);
    ASSERT_EQ(n.shown().size(), 2u);
    n.Update(0.4f); // exactly run out: gone, and never left behind as a notice
    ASSERT_EQ(n.shown().size(), 1u);
    EXPECT_EQ(n.shown()[0].id, kept);
    n.Update(1000.0f);
    EXPECT_EQ(n.shown().size(), 1u);
    n.Dismiss(toast); // already gone: ignored
    n.Dismiss(kept);
    EXPECT_TRUE(n.shown().empty());
}

TEST(NoticesTest, RepeatsRefreshAndTheOldestToastMakesRoomFirst) {
    Notices n;
    n.Show("cannot save");
    n.Toast("a", 5.0f);
    n.Show("cannot save"); // the same text again: still one copy, now newest
    ASSERT_EQ(n.shown().size(), 2u);
    EXPECT_EQ(n.shown().back().text, "cannot save");
    for (const char* t : {"b", "c", "d", "e"})
        n.Toast(t, 5.0f);
    ASSERT_EQ(n.shown().size(), Notices::maxShown);
    // The notice survives a flood of toasts.
    EXPECT_EQ(n.shown().front().text, "cannot save");
    EXPECT_EQ(n.shown().back().text, "e");
}
