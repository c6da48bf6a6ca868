#pragma once

#include <QString>
#include <QStringList>

namespace kit {
class Session;
}

// SQLite's quick check of the whole file: empty when the file is sound, otherwise what is wrong
// (the check's first few lines, each cut to a readable length, or why the file could not be read
// at all). `all`, when given, receives every finding when there are more than were shown.
QString QuickCheck(kit::Session& session, QString* all = nullptr);
// Of DUVO's nine tables, those the file lacks; all of them when its schema can't be read.
QStringList MissingTables(kit::Session& session);
// The names of the file's objects of one kind ("trigger", "view"), which DUVO itself never makes.
QStringList SchemaObjects(kit::Session& session, const QString& type);
