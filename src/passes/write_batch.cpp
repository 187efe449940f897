/*
 * Groups row writes into transactions: beforeRow opens one, afterRow counts rows and commits at
 * the 500th, and commit or the destructor closes a partly filled group.
 */
#include "passes/write_batch.h"

namespace morvane::passes {

namespace {

constexpr int kRowsPerGroup = 500;

}  // namespace

WriteBatch::WriteBatch(RunState& s) : s_(s) {}

WriteBatch::~WriteBatch()
{
    // Reached with the group open only when a failure leaves the pass.
    try {
        commit();
    } catch (...) {
    }
}

void WriteBatch::beforeRow()
{
    // A transaction already begun elsewhere is left alone: open_ stays false, so afterRow neither
    // counts nor commits.
    if (open_ || !s_.cnADO2 || !s_.cnADO2->isOpen() || s_.cnADO2->engine() != db::Engine::EmbeddedSqlite ||
        s_.cnADO2->inTransaction())
        return;
    s_.cnADO2->beginTrans();
    open_ = true;
    rows_ = 0;
}

void WriteBatch::afterRow()
{
    if (open_ && ++rows_ >= kRowsPerGroup)
        commit();
}

void WriteBatch::commit()
{
    if (!open_)
        return;
    // Cleared first, so that a commit that throws is not tried again by the destructor.
    open_ = false;
    if (s_.cnADO2 && s_.cnADO2->isOpen() && s_.cnADO2->inTransaction())
        s_.cnADO2->commitTrans();
}

}  // namespace morvane::passes
