#include "boards/BoardRemoval.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "pictures/PictureStore.h"

namespace BoardRemoval {

kit::WriteOutcome Remove(kit::Session& session, int64_t pcbId) {
    session.ClearError();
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
    return outcome; // anything else is rolled back as the transaction ends
}

} // namespace BoardRemoval
