/*
 * Holds the SQL identifiers from which DeclareTables() builds the schema. Each is an inline const
 * object, so all translation units share one instance and ColumnDecl in Schema.cpp can keep a
 * reference to it. The order here does not matter to the database, which follows the order of the
 * DeclareTable() calls.
 */
#pragma once

#include "kit/sql/SqlId.h"

// Every table and column name, declared once; one identifier serves each table that has a
// column of that name, and ORIGIN is both a table and a column.
inline const kit::SqlId MAKER("MAKER");
// DeclareTable() gives this column to each table as "integer primary key", which SQLite treats as
// the row id itself, so max(ID) is found without a scan.
inline const kit::SqlId ID("ID");
inline const kit::SqlId MAKER_NAME("MAKER_NAME");
inline const kit::SqlId GAME("GAME");
inline const kit::SqlId MAKER_ID("MAKER_ID");
inline const kit::SqlId GAME_NAME("GAME_NAME");
inline const kit::SqlId PCB_TYPE("PCB_TYPE");
inline const kit::SqlId LABEL("LABEL");
inline const kit::SqlId PCB_STATE("PCB_STATE");
inline const kit::SqlId INK("INK");
inline const kit::SqlId PAPER("PAPER");
inline const kit::SqlId PCB_FAULT("PCB_FAULT");
inline const kit::SqlId PCB("PCB");
inline const kit::SqlId GAME_ID("GAME_ID");
inline const kit::SqlId PCB_TYPE_ID("PCB_TYPE_ID");
inline const kit::SqlId PCB_STATE_ID("PCB_STATE_ID");
inline const kit::SqlId PCB_FAULT_OPTION("PCB_FAULT_OPTION");
inline const kit::SqlId TAG("TAG");
inline const kit::SqlId LOCATION_ID("LOCATION_ID");
inline const kit::SqlId ORIGIN_ID("ORIGIN_ID");
inline const kit::SqlId LAST_TEST_DATE("LAST_TEST_DATE");
inline const kit::SqlId PCB_ACTION("PCB_ACTION");
// The index texts in Schema.cpp spell this name, and several picture columns, as plain strings, so
// a rename here must be repeated there.
inline const kit::SqlId PCB_ID("PCB_ID");
inline const kit::SqlId PARENT_ID("PARENT_ID");
inline const kit::SqlId ACTION_DATE("ACTION_DATE");
inline const kit::SqlId COMMENTARY("COMMENTARY");
inline const kit::SqlId FINISHED("FINISHED");
inline const kit::SqlId ACTION_TYPE("ACTION_TYPE");
inline const kit::SqlId LOCATION("LOCATION");
inline const kit::SqlId ORIGIN("ORIGIN");
inline const kit::SqlId NAME("NAME");
inline const kit::SqlId PCB_PICTURE("PCB_PICTURE");
inline const kit::SqlId PCB_ACTION_ID("PCB_ACTION_ID");
inline const kit::SqlId ADDED("ADDED");
inline const kit::SqlId CAPTION("CAPTION");
inline const kit::SqlId IMAGE("IMAGE");
inline const kit::SqlId THUMB("THUMB");
inline const kit::SqlId WIDTH("WIDTH");
inline const kit::SqlId HEIGHT("HEIGHT");
// DeclareTables() uses none of the names from here down, so UpgradeSchema() neither creates nor
// checks them.
inline const kit::SqlId CHANGE_LOG("CHANGE_LOG");
inline const kit::SqlId CHANGED("CHANGED");
inline const kit::SqlId ACTION_ID("ACTION_ID");
inline const kit::SqlId TABLE_NAME("TABLE_NAME");
inline const kit::SqlId ROW_ID("ROW_ID");
inline const kit::SqlId COLUMN_NAME("COLUMN_NAME");
inline const kit::SqlId OLD_VALUE("OLD_VALUE");
inline const kit::SqlId NEW_VALUE("NEW_VALUE");
