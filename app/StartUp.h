#pragma once

#include "db/StartCheck.h"
#include "kit/sql/Session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class DUVO;

// One start of the program on one collection file, in its order: a byte-for-byte copy of a file
// that has a journal beside it, open, the check of such a file once its journal is played back,
// the question a received file asks, the check and the backup an older file gets before its schema
// is brought up to date, the upgrade, the default rows. Once the main window is up, the check of the file and the day's
// backup run on a thread of their own, and what they find is shown over the window.
class StartUp {
    Q_DECLARE_TR_FUNCTIONS(StartUp)
public:
    using Clock = std::function<QDateTime()>;
    enum class Next { MainWindow, Quit, Restore };

    StartUp(const QString& path, Clock clock);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // False when the file could not be opened, or the user chose not to open it (Declined()).
    bool Open();
    bool Declined() const { return declined_; }
    // Indexes a large file gets after the window has shown (see BuildIndexesLater).
    bool IndexesLater() const { return !laterIndexes_.isEmpty(); }
    Next Prepare();
    // The triggers and views of a received file were accepted already (before it was restored).
    void TrustReceivedObjects() { trusted_ = true; }
    // The question a file with triggers or views asks before it is opened; empty for one without.
    static QString ReceivedObjectsQuestion(kit::Session& session);
    void StartChecks(DUVO& window);
    // Waits for the background check and shows what it found now (tests, benchmarks).
    void WaitForChecks();
    // Stops the background work; nothing more is shown.
    void StopChecks();

    kit::Session& Session() { return session_; }
    // The backup chosen when Prepare() gave Restore.
    QString RestoreFile() const { return restoreFile_; }
    // The start whose checks are running, if any.
    static StartUp* Current();

private:
    bool KeepBeforeRecovery();
    Next CheckAfterRecovery();
    bool AcceptsReceivedObjects();
    Next CheckBeforeUpgrade();
    // Says the file is damaged; the backup to restore when the user wants it, or empty. First the
    // file as it was before its journal was played back, when it is sound, then the newest sound
    // backup.
    QString OfferRestore(const StartCheckResult& result);
    void Launch();
    void Deliver();
    void BuildIndexesLater();

    QString path_;
    Clock clock_;
    kit::Session session_;
    QString restoreFile_;
    QString recoveryCopy_; // the file as it was before its journal was played back
    bool declined_ = false;
    bool trusted_ = false;
    bool offered_ = false; // the damaged file's question was asked already
    bool backedUp_ = false;
    QPointer<DUVO> window_;
    std::unique_ptr<QObject> context_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    StartCheckResult result_;
    bool delivered_ = true;
    bool launched_ = false;
    // The indexes left for after the start, built on a connection of their own.
    QStringList laterIndexes_;
    std::thread indexer_;
    std::atomic<int> indexed_{-1}; // per mille; -1 before, 1000 when done
};
