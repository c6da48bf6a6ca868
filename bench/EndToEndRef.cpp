// The references of the end-to-end benchmark, as a program of their own that the benchmark drives
// like DUVO, with keys on an X display:
//   EndToEndRef FILE
//   l       a plain QSqlQueryModel of the list's rows in a QTableView, in a window of its own
//   a key typed in its field: every log comment read raw, the count of those holding the field's text shown
//   Ctrl+E  every board of the export's statement written to FILE.csv as plain comma-separated text
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSaveFile>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>
#include <sqlite3.h>

namespace {

const char* const kListRows =
    "select PCB.ID, MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_STATE.INK, PCB_STATE.PAPER, PCB_TYPE.LABEL, TAG, "
    "LOCATION.LABEL, PCB.PCB_STATE_ID, PCB.PCB_FAULT_OPTION from PCB "
    "left join GAME on pcb.game_id = game.id left join MAKER on game.maker_id = maker.id "
    "left join PCB_TYPE on pcb.pcb_type_id = pcb_type.id left join PCB_STATE on pcb.pcb_state_id = "
    "pcb_state.id left join LOCATION on pcb.location_id = location.id order by MAKER_NAME asc,GAME_NAME asc";

const char* const kExportRows =
    "select MAKER.MAKER_NAME, GAME.GAME_NAME, PCB_TYPE.LABEL, PCB.TAG, LOCATION.LABEL, PCB_STATE.LABEL, "
    "PCB.LAST_TEST_DATE, PCB.PCB_FAULT_OPTION, ORIGIN.ORIGIN, coalesce(LOG.ENTRIES, 0), LOG.NEWEST from PCB "
    "left join GAME on PCB.GAME_ID = GAME.ID left join MAKER on GAME.MAKER_ID = MAKER.ID "
    "left join PCB_TYPE on PCB.PCB_TYPE_ID = PCB_TYPE.ID left join PCB_STATE on PCB.PCB_STATE_ID = PCB_STATE.ID "
    "left join LOCATION on PCB.LOCATION_ID = LOCATION.ID left join ORIGIN on PCB.ORIGIN_ID = ORIGIN.ID "
    "left join (select PCB_ID, count(*) as ENTRIES, max(ACTION_DATE) as NEWEST from PCB_ACTION "
    "group by PCB_ID) as LOG on LOG.PCB_ID = PCB.ID order by MAKER.MAKER_NAME, GAME.GAME_NAME, PCB.ID";

// Every comment read raw; how many hold `word` (plain bytes, no folding).
int CountComments(const QString& path, const QByteArray& word) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select PCB_ID, ID, COMMENTARY from PCB_ACTION", -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sqlite3_column_int64(st, 0);
        sqlite3_column_int64(st, 1);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        if (text && std::strstr(text, word.constData()))
            ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class List : public QDialog {
public:
    explicit List(const QString& path) : path_(path) {
        setWindowTitle(QStringLiteral("Reference list"));
        auto* layout = new QVBoxLayout(this);
        field_.setClearButtonEnabled(true); // as the list's field: its button fades in at the first key
        layout->addWidget(&field_);
        layout->addWidget(&view_);
        layout->addWidget(&count_);
        model_.setQuery(QString::fromLatin1(kListRows));
        while (model_.canFetchMore())
            model_.fetchMore();
        view_.setModel(&model_);
        count_.setText(QStringLiteral("%1 boards").arg(model_.rowCount()));
        resize(600, 420);
        connect(&field_, &QLineEdit::textChanged, this, [this](const QString& text) {
            count_.setText(QStringLiteral("%1 comments").arg(CountComments(path_, text.toUtf8())));
        });
        auto* find = new QShortcut(QKeySequence::Find, this);
        connect(find, &QShortcut::activated, this, [this] { field_.setFocus(); });
    }

private:
    QString path_;
    QLineEdit field_;
    QTableView view_;
    QLabel count_;
    QSqlQueryModel model_;
};

class Main : public QMainWindow {
public:
    explicit Main(const QString& path) : path_(path) {
        setWindowTitle(QStringLiteral("Reference"));
        resize(345, 234);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_E && (e->modifiers() & Qt::ControlModifier)) {
            Export();
            return;
        }
        if (e->key() == Qt::Key_L) {
            List list(path_);
            list.exec();
            return;
        }
        QMainWindow::keyPressEvent(e);
    }

private:
    void Export() {
        QSaveFile file(path_ + QStringLiteral(".csv"));
        file.open(QIODevice::WriteOnly);
        QSqlQuery q;
        q.setForwardOnly(true);
        q.exec(QString::fromLatin1(kExportRows));
        QByteArray buffer;
        while (q.next()) {
            for (int c = 0; c < 11; ++c) {
                if (c)
                    buffer += ',';
                buffer += q.value(c).toString().toUtf8();
            }
            buffer += "\r\n";
            if (buffer.size() > (1 << 20)) {
                file.write(buffer);
                buffer.clear();
            }
        }
        file.write(buffer);
        file.commit();
    }
    QString path_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open())
        return 1;
    Main w(path);
    w.show();
    return app.exec();
}
