// The PCB list's fault filter and the board editor agree on every stored fault text: a board is
// listed under a ticked fault exactly when its editor shows that fault ticked.
#include "boards/PcbListQuery.h"
#include "db/FaultOptions.h"
#include "db/Schema.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kit::Session* session = [] {
        auto* s = new kit::Session;
        s->Open(QStringLiteral(":memory:"));
        UpgradeSchema(*s);
        FaultOptions::DefineTickedFunction(*s);
        return s;
    }();
    if (size < 1)
        return 0;
    // The first byte is the fault asked about (small ids, signed, so that the stored text's
    // numbers meet it often); the rest is the stored text, as another program may have left it.
    const int64_t fault = static_cast<int8_t>(data[0]) % 16;
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    kit::Sql sql(*session);
    if (!sql.Execute(QStringLiteral("delete from PCB")) ||
        !sql.Execute(QStringLiteral("insert into PCB(ID, PCB_FAULT_OPTION) values(1, ?)"),
                     {kit::Value(stored)}))
        std::abort();
    // What the editor is given: the stored text as the record binding reads it back.
    if (!sql.Execute(QStringLiteral("select PCB_FAULT_OPTION from PCB where ID = 1")) || !sql.Fetch())
        std::abort();
    const bool ticked = FaultOptions::IsTicked(sql[0].ToText(), fault);
    if (!sql.Execute(PcbListStatement(0, {fault}, true)))
        std::abort();
    bool listed = false;
    while (sql.Fetch())
        listed = listed || sql[0].ToInt64() == 1;
    if (sql.WasError() || listed != ticked)
        std::abort();
    return 0;
}
