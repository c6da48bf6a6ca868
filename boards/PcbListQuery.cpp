/*
 * Builds one select with its bound values; each filter is appended to a "where 1" that holds for
 * every row, so no filter needs to know whether it is the first.
 */
#include "boards/PcbListQuery.h"

#include "db/FaultOptions.h"

kit::SqlStatement PcbListStatement(int64_t stateFilter, const std::vector<int64_t>& tickedFaults,
                                   bool ascending) {
    kit::SqlStatement st;
    st.text = QStringLiteral("select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_STATE.INK, "
                             "PCB_STATE.PAPER, PCB_TYPE.LABEL, TAG, LOCATION.LABEL, PCB_STATE.LABEL "
                             "from PCB "
                             "left join GAME on pcb.game_id = game.id "
                             "left join MAKER on game.maker_id = maker.id "
                             "left join PCB_TYPE on pcb.pcb_type_id = pcb_type.id "
                             "left join PCB_STATE on pcb.pcb_state_id = pcb_state.id "
                             "left join LOCATION on pcb.location_id = location.id "
                             "where 1 ");
    if (stateFilter != 0)
        st.text += kit::SqlFormat("and pcb.pcb_state_id = %i ", {stateFilter});
    // The board editor's own reading of the stored faults decides, so the two always agree.
    for (int64_t id : tickedFaults) {
        // Conditions are joined by "and", so two ticked faults demand both. Text and params grow
        // together, one value per condition, to keep the bindings in step.
        st.text += QStringLiteral("and ") + FaultOptions::TickedCondition() + QLatin1Char(' ');
        st.params.emplace_back(id);
    }
    // The direction is given for both columns, since SQL applies it to one column only. SQLite
    // puts NULL names first when ascending, last when descending.
    st.text += ascending ? QStringLiteral("order by MAKER_NAME asc,GAME_NAME asc")
                         : QStringLiteral("order by MAKER_NAME desc,GAME_NAME desc");
    return st;
}
