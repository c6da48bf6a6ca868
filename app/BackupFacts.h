#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// What the messages about a backup say of it: when it was taken and how many boards it holds.
struct BackupFacts {
    Q_DECLARE_TR_FUNCTIONS(BackupFacts)
public:
    QDateTime taken; // from its name when DUVO named it, else when the file was last written
    int boards = -1; // -1 when the file could not be read

    static BackupFacts Of(const QString& file);
    // "21/12/2026 09:30", in the program's date format.
    QString Taken() const;
    // "1 board", "40 boards"; "boards not counted" when unread.
    QString Boards() const;
};
