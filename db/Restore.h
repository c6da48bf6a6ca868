#pragma once

#include <QDateTime>
#include <QString>

// Why `candidate` can't replace the collection at `collection` (the file itself, unreadable,
// damaged, or not a DUVO collection); empty when it can.
QString RestoreProblem(const QString& candidate, const QString& collection);
// Replaces the closed collection file with a copy of `backup`. The current file, with any journal
// of its own, is kept in the backups folder as DUVO-before-restore-….db (its name in `keptAs`).
// At no moment is there neither the old file nor the whole new one: the copy is made first, beside
// the collection, and a start finds it if the program ends between the two moves.
bool RestoreCollection(const QString& collection, const QString& backup, const QDateTime& when,
                       QString* keptAs, QString* error);
// Finishes a restore cut short between moving the old file aside and putting the copy in place,
// and removes a copy that was never put in place, or never finished.
void FinishInterruptedRestore(const QString& collection);
