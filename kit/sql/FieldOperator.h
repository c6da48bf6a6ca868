#pragma once

#include "kit/sql/Sql.h"
#include "kit/sql/SqlId.h"
#include "kit/sql/Value.h"

#include <QStringList>

namespace kit {

// Visits a typed record: first its table, then each field in order with a reference to it.
class FieldOperator {
public:
    virtual ~FieldOperator() = default;
    virtual void Table(const SqlId& table) { (void)table; }
    virtual void Field(const SqlId& column, Value& field) = 0;
};

// Builds "insert into T(A,B) values(...)" listing every field, nulls as NULL and texts as
// quoted literals with doubled apostrophes.
class InsertFieldOperator : public FieldOperator {
public:
    void Table(const SqlId& table) override { table_ = table.ToString(); }
    void Field(const SqlId& column, Value& field) override;
    QString Statement() const;

private:
    QString table_;
    QStringList columns_;
    QStringList values_;
};

// "record.FieldList(op)" for any record type that offers it.
template <class Record> QString InsertStatement(Record& record) {
    InsertFieldOperator op;
    record.FieldList(op);
    return op.Statement();
}

} // namespace kit
