/*
 * Deletes a board with its pictures and log entries in one immediate transaction. One outcome is
 * handed from step to step, so the first step that is not Done skips the rest, the commit
 * included.
 */
#include "boards/BoardRemoval.h"

#include "db/Tables.h"
#include "kit/sql/ChangeLog.h"
#include "kit/sql/Session.h"
#include "pictures/PictureStore.h"

namespace BoardRemoval {

kit::WriteOutcome Remove(kit::Session& session, int64_t pcbId, int64_t* removal) {
    session.ClearError();
    const kit::ChangeAction action(session);
    kit::Transaction transaction(session, kit::Transaction::Lock::Immediate);
    if (!transaction.IsOpen())
        return kit::WriteOutcome::Failed;
    kit::WriteOutcome outcome = PictureStore::RemoveOfBoard(session, pcbId);
    if (outcome == kit::WriteOutcome::Done)
        outcome = kit::Write(session, kit::RowWrite::DeleteAll(PCB_ACTION, PCB_ID, pcbId));
    if (outcome == kit::WriteOutcome::Done)
        outcome = kit::Write(session, kit::RowWrite::Delete(PCB, ID, pcbId));
    if (outcome == kit::WriteOutcome::Done && !transaction.Commit())
        outcome = kit::WriteOutcome::Failed;
    // The number is given only after the commit has succeeded; any other outcome gives 0, so the
    // caller holds no number for a removal that did not happen.
    if (removal)
        *removal = outcome == kit::WriteOutcome::Done ? action.Id() : 0;
    return outcome; // anything else is rolled back as the transaction ends
}

} // namespace BoardRemoval
