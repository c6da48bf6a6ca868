// The PCB list's statement, for any state filter and ticked faults, is valid SQL over the real
// schema, with exactly as many parameters as it binds.
#include "boards/PcbListQuery.h"
#include "db/FaultOptions.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

// The input is split by position: bytes 0 to 7 are the state, the low bit of byte 8 is the flag,
// and each further group of four is a fault ID.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kit::Session* session = [] {
        auto* s = new kit::Session;
        s->Open(QStringLiteral(":memory:"));
        UpgradeSchema(*s);
        FaultOptions::DefineTickedFunction(*s);
        // One stored board gives the filter a fault text to work on when the statement runs.
        kit::Sql(*s).Execute(
            QStringLiteral("insert into PCB(ID, PCB_FAULT_OPTION) values(1, '1:1;11:1;21:0;')"));
        return s;
    }();
    if (size < 9)
        return 0;
    int64_t state;
    std::memcpy(&state, data, sizeof state);
    std::vector<int64_t> faults;
    // An incomplete last group is dropped: 17 bytes give two IDs, and so do 20.
    for (size_t i = 9; i + 4 <= size && faults.size() < 64; i += 4) {
        int32_t id;
        std::memcpy(&id, data + i, sizeof id);
        faults.push_back(id);
    }
    const kit::SqlStatement st = PcbListStatement(state, faults, (data[8] & 1) != 0);
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = st.text.toUtf8();
    // Preparing the text directly exposes SQLite's own parameter count, which is compared with the
    // bound values before the statement runs.
    if (sqlite3_prepare_v2(session->Handle(), text.constData(), text.size(), &raw, nullptr) != SQLITE_OK)
        std::abort();
    const int wanted = sqlite3_bind_parameter_count(raw);
    sqlite3_finalize(raw);
    if (wanted != static_cast<int>(st.params.size()))
        std::abort();
    kit::Sql sql(*session);
    if (!sql.Execute(st))
        std::abort();
    // Rows are fetched to the end so that the whole query is evaluated.
    while (sql.Fetch()) {
    }
    return 0;
}
