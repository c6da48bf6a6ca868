/*
 * Maps three reference tables to plain structs: FieldList names the table to the operator, then
 * pairs each column with the member that holds its value. What happens to the pairs is up to the
 * operator, so a new column needs its own line there.
 */
#pragma once

#include "db/Tables.h"
#include "kit/sql/FieldOperator.h"

// Typed records of the reference tables; every field starts null.
struct S_PCB_TYPE {
    kit::Value ID_;
    kit::Value LABEL_;
    void FieldList(kit::FieldOperator& op) {
        op.Table(PCB_TYPE);
        op.Field(ID, ID_);
        op.Field(LABEL, LABEL_);
    }
};

struct S_PCB_STATE {
    kit::Value ID_;
    kit::Value LABEL_;
    kit::Value INK_;
    kit::Value PAPER_;
    void FieldList(kit::FieldOperator& op) {
        op.Table(PCB_STATE);
        op.Field(ID, ID_);
        op.Field(LABEL, LABEL_);
        op.Field(INK, INK_);
        op.Field(PAPER, PAPER_);
    }
};

struct S_PCB_FAULT {
    kit::Value ID_;
    kit::Value LABEL_;
    void FieldList(kit::FieldOperator& op) {
        op.Table(PCB_FAULT);
        op.Field(ID, ID_);
        op.Field(LABEL, LABEL_);
    }
};
