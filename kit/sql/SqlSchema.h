#pragma once

#include "kit/sql/SqlId.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace kit {

class Session;

// Collects table declarations and yields the scripts that bring any file up to them:
// the upgrade script creates each table with its first column, then adds every further column;
// the attributes script expands each column's attribute template ("@t" table, "@c" column,
// "@x" table$column cut to its last 63 characters).
class SqlSchema {
public:
    // What a file already has, by upper-cased name: its tables, each table's columns, its indexes.
    struct Present {
        QSet<QString> tables;
        QHash<QString, QSet<QString>> columns;
        QSet<QString> indexes;
    };

    void Table(const SqlId& name);
    void Column(const QString& type, const SqlId& name);
    void InlineAttribute(const QString& text);
    void Attribute(const QString& create, const QString& drop);
    void EndTable();

    // Every statement; given what a file has, only those that make what it lacks (a statement for
    // something already there would only fail).
    QStringList Upgrade(const Present* present = nullptr) const;
    QStringList Attributes(const Present* present = nullptr) const;
    QStringList DropAttributes() const;
    // The declared tables in order, each with its columns in order.
    std::vector<std::pair<QString, QStringList>> Tables() const;

private:
    struct ColumnDecl {
        QString type;
        QString name;
        QString inlineAttr;
        std::vector<std::pair<QString, QString>> attributes;
    };
    struct TableDecl {
        QString name;
        std::vector<ColumnDecl> columns;
    };
    static QString Expand(const QString& tmpl, const QString& table, const QString& column);
    std::vector<TableDecl> tables_;
};

// Runs each statement on its own, clearing the last error before each; a failing statement is
// skipped and the script goes on. Gives the error text of every statement that failed.
QStringList RunScript(Session& session, const QStringList& script);
// The same, all in one transaction: a statement SQLite refuses is skipped, but any other failure
// (a full disk, an I/O error) or a kill leaves the file as it was, none of the script in it.
QStringList RunScriptAtomically(Session& session, const QStringList& script);
// The index a "create index" statement makes, upper-cased; empty for any other statement.
QString CreatedIndex(const QString& statement);

} // namespace kit
