#pragma once
// The statements the update step runs row by row, grouped into transactions of a
// few hundred rows on an embedded shop file: each commit of a file costs a log
// write, so one per statement would cost the pass most of its time. A program
// killed meanwhile loses at most the open group, which a rerun redoes; a failure
// commits what ran before it, so the file keeps every statement run, as without
// the groups. SQL Server runs each statement on its own, as before.

#include "core/run_state.h"

namespace morvane::passes {

class WriteBatch {
public:
    explicit WriteBatch(RunState& s);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Around the update calls of one list row: opens a group when none is open, and
    // commits it when it is full.
    void beforeRow();
    void afterRow();
    // Commits the open group; the next row opens a new one. Before the addition
    // step, which runs its own transactions, and before the connection is renewed.
    void commit();

private:
    RunState& s_;
    bool open_ = false;
    int rows_ = 0;
};

}  // namespace morvane::passes
