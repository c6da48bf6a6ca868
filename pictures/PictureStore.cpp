/*
 * Reads and writes the rows of PCB_PICTURE, keeping no state between calls: each call works on the
 * session it is given. Listing fetches thumbnails, and the original bytes come one picture at a
 * time by id, so a long list stays cheap. Adding, captioning and removing a single picture pass
 * through Owned(), which ties the write to its board and entry rows; the two bulk removals go
 * straight to the table.
 */
#include "pictures/PictureStore.h"

#include "db/Tables.h"
#include "kit/sql/Session.h"
#include "kit/sql/Sql.h"
#include "pictures/PictureFile.h"

#include <QDateTime>

namespace {

// Entry 0 must be stored as NULL, not as the number 0: ReadThumbs looks for a board's own pictures
// with "is null", which a stored 0 would not match.
kit::Value EntryKey(int64_t entryId) {
    return entryId == 0 ? kit::Value() : kit::Value(entryId);
}

// A read that failed because the file has no pictures at all: one from before pictures that this
// program may not upgrade (it is read-only) has nothing to show, and nothing went wrong.
bool NoPictureTable(kit::Sql& failed) {
    kit::Sql sql(failed.GetSession());
    const bool none =
        sql.Execute(QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                   "name = 'PCB_PICTURE'")) &&
        sql.Fetch() && sql[0].ToInt() == 0;
    // The error is dropped only once the table is known to be absent. If it exists, or this query
    // fails as well, the session keeps an error for the caller to show.
    if (none)
        failed.GetSession().ClearError();
    return none;
}

} // namespace

bool PictureStore::ReadThumbs(kit::Session& session, int64_t pcbId, int64_t entryId,
                              std::vector<PictureThumb>& out) {
    out.clear();
    kit::Sql sql(session);
    // Every column named here is in the PCB_ID index, so the pictures themselves are not read.
    const QString columns =
        QStringLiteral("select ID, CAPTION, THUMB, WIDTH, HEIGHT from PCB_PICTURE where PCB_ID = ? ");
    // Two statements are needed because in SQL a comparison "= NULL" is true for no row.
    const bool done =
        entryId == 0
            ? sql.Execute(columns + QStringLiteral("and PCB_ACTION_ID is null order by ID"), {pcbId})
            : sql.Execute(columns + QStringLiteral("and PCB_ACTION_ID = ? order by ID"), {pcbId, entryId});
    while (sql.Fetch())
        out.push_back({sql[0].ToInt64(), sql[1].ToText(), sql[2].ToBytes(), sql[3].ToInt(), sql[4].ToInt()});
    // Fetch() ends the loop on an error as well as after the last row, so the error is asked for
    // afterwards. When the result is false, `out` may still hold the rows read before the failure.
    return (done && !sql.WasError()) || (!done && NoPictureTable(sql));
}

QByteArray PictureStore::ReadImage(kit::Session& session, int64_t id) {
    kit::Sql sql(session);
    sql.Execute(QStringLiteral("select IMAGE from PCB_PICTURE where ID = ?"), {id});
    // A row that is gone and a read that failed both give empty bytes. A caller that must tell
    // them apart clears the session's error before the call and checks it after.
    return sql.Fetch() ? sql[0].ToBytes() : QByteArray();
}

namespace {

// Names the rows that must still exist for the write to go through: (7, 0) asks for board 7 alone,
// (7, 12) for board 7 and entry 12.
kit::RowWrite Owned(kit::RowWrite write, int64_t pcbId, int64_t entryId) {
    write.Under(kit::Owner(PCB, ID, kit::Value(pcbId)));
    if (entryId != 0)
        write.Under(kit::Owner(PCB_ACTION, ID, kit::Value(entryId), kit::WriteOutcome::Removed));
    return write;
}

} // namespace

int64_t PictureStore::Add(kit::Session& session, int64_t pcbId, int64_t entryId,
                          const PreparedPicture& picture, kit::WriteOutcome* outcome) {
    QDateTime now = QDateTime::currentDateTime();
    // Drops the milliseconds, so 14:03:27.481 is stored as 14:03:27.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    kit::WriteSeen seen;
    const kit::WriteOutcome o = kit::Write(
        session,
        Owned(kit::RowWrite::Insert(PCB_PICTURE,
                                    {PCB_ID, PCB_ACTION_ID, ADDED, CAPTION, IMAGE, THUMB, WIDTH, HEIGHT},
                                    {pcbId, EntryKey(entryId), now, kit::Value(), kit::Value(picture.image),
                                     kit::Value(picture.thumb), picture.width, picture.height}),
              pcbId, entryId),
        &seen);
    if (outcome)
        *outcome = o;
    return o == kit::WriteOutcome::Done ? seen.insertedId : 0;
}

kit::WriteOutcome PictureStore::SetCaption(kit::Session& session, int64_t pcbId, int64_t entryId, int64_t id,
                                           const QString& caption) {
    return kit::Write(
        session, Owned(kit::RowWrite::Update(PCB_PICTURE, ID, id, {CAPTION}, {caption}), pcbId, entryId));
}

kit::WriteOutcome PictureStore::Remove(kit::Session& session, int64_t pcbId, int64_t entryId, int64_t id) {
    return kit::Write(session, Owned(kit::RowWrite::Delete(PCB_PICTURE, ID, id), pcbId, entryId));
}

// Takes the pictures of the board's log entries too, since Add() writes PCB_ID on those rows as
// well.
kit::WriteOutcome PictureStore::RemoveOfBoard(kit::Session& session, int64_t pcbId) {
    return kit::Write(session, kit::RowWrite::DeleteAll(PCB_PICTURE, PCB_ID, pcbId));
}

kit::WriteOutcome PictureStore::RemoveOfEntry(kit::Session& session, int64_t entryId) {
    return kit::Write(session, kit::RowWrite::DeleteAll(PCB_PICTURE, PCB_ACTION_ID, entryId));
}

bool PictureStore::EntriesWithPictures(kit::Session& session, int64_t pcbId, std::set<int64_t>& out) {
    out.clear();
    kit::Sql sql(session);
    const bool done = sql.Execute(
        QStringLiteral(
            "select distinct PCB_ACTION_ID from PCB_PICTURE where PCB_ID = ? and PCB_ACTION_ID is not null"),
        {pcbId});
    while (sql.Fetch())
        out.insert(sql[0].ToInt64());
    return (done && !sql.WasError()) || (!done && NoPictureTable(sql));
}
