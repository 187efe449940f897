#pragma once
// Whole clicks of the UpDate button on the screenless window of tests/support.

#include "app/transfer.h"
#include "run_fixture.h"

namespace morvane::test {

struct Bench : RunBench {
    // One click; answers its messages and checks that it ended idle with both
    // connections closed.
    QList<Message> click()
    {
        ui.messages.clear();
        ClickUpDate(s);
        EXPECT_FALSE(ui.busy);
        EXPECT_TRUE(ui.updateEnabled);
        EXPECT_FALSE(anyConnectionOpen());
        return ui.messages;
    }

};

class TransferTest : public testing::Test, public Bench {};

}  // namespace morvane::test
