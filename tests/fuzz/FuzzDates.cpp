// Typed dates and date-times: never crash, and whatever is accepted shows and reads back the same.
// Stored values (texts, and the same bytes as a number) are read without crashing or undefined
// behaviour, and a date read from them is a valid one.
#include "kit/sql/Dates.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        kit::SetDateFormat(QStringLiteral("%3:02d/%2:02d/%1:4d"));
        kit::SetDateScan(QStringLiteral("dmy"));
        return true;
    }();
    (void)once;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QDate d;
    if (kit::ScanDate(text, d)) {
        QDate again;
        if (!d.isValid() || !kit::ScanDate(kit::FormatDate(d), again) || again != d)
            std::abort();
    }
    QDateTime t;
    if (kit::ScanDateTime(text, t)) {
        QDateTime again;
        if (!t.isValid() || !kit::ScanDateTime(kit::FormatDateTime(t), again) || again != t)
            std::abort();
    }
    QTime time;
    const kit::Value stored[] = {kit::Value(text), kit::Value(text.toDouble())};
    for (const kit::Value& v : stored)
        if (kit::ReadStoredDateTime(v, d, time) && (!d.isValid() || !time.isValid()))
            std::abort();
    return 0;
}
