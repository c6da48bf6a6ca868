#pragma once

#include "kit/sql/Session.h"
#include "kit/sql/Value.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable test failures for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A fresh DUVO.db in its own temporary folder, opened as `session` (which the windows under test
// are handed) with the schema and, when asked, the default rows; plain SQL helpers to check what a
// window stored.
class TestDb : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (or reopens) the file and brings it to the schema; defaults through the main window's code.
    void OpenDatabase(bool withDefaults = true);
    QString Path() const { return dir.filePath(QStringLiteral("DUVO.db")); }

    // Runs a statement on a second, independent connection to the same file.
    static bool Exec(kit::Session& s, const QString& sql, const std::vector<kit::Value>& params = {});
    bool Exec(const QString& sql, const std::vector<kit::Value>& params = {}) {
        return Exec(session, sql, params);
    }
    // Every row of a select, each as its values.
    std::vector<std::vector<kit::Value>> Rows(const QString& sql, const std::vector<kit::Value>& params = {});
    kit::Value Scalar(const QString& sql, const std::vector<kit::Value>& params = {});
    // Makes the file read-only for the program: reopens it with a read-only connection.
    void ReopenReadOnly();
    // Overwrites, with zeros, the leaf page in the middle of the pages of table or index `name`
    // (it needs more than two), then reopens the file: what reads that page fails as on a
    // damaged disk.
    void DamageMiddlePage(const QString& name);

    QTemporaryDir dir;
    kit::Session session;
};
