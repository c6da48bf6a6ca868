/*
 * Lets makers be edited in place, with the rules that need the database kept in NameRules. A
 * confirmed name passes through CheckRow(), which looks for it in MAKER; once the row is settled,
 * the rowSettled signal runs the query again. Removal first looks in GAME for a row that refers to
 * the maker.
 */
#include "lists/MakerDlg.h"

#include "db/Tables.h"
#include "forms/FormSetup.h"
#include "kit/ui/EditString.h"
#include "kit/ui/FieldDelegate.h"
#include "kit/ui/TextKeys.h"
#include "lists/NameRules.h"
#include "ui_MakersLayout.h"

#include <QAction>

MakersModel::MakersModel(kit::Session& session, QObject* parent) : kit::SqlTableModel(session, parent) {}

// Gives true only when the select finds no row for the name in column 0; a match or a failed read
// gives false. IsPendingNew() has no effect on the search, it only picks the insert or update
// wording of the error message.
bool MakersModel::CheckRow(int row) {
    return NotStoredYet(Db(), IsPendingNew(), QStringLiteral("select * from MAKER where MAKER_NAME = ?"),
                        {Get(row, 0)});
}

MakerDlg::MakerDlg(kit::Session& session, QWidget* parent)
    : QDialog(parent), form_(SetUpForm<Ui::MakersLayout>(this)), TAB_maker(*form_->TAB_maker),
      BTN_Close(*form_->BTN_Close), makers(session) {
    // Closing confirms and cancels nothing; the opener ignores the result.
    connect(&BTN_Close, &QPushButton::clicked, this, &QDialog::reject);
    kit::KeepDialogKeys(*this);
    MakersMenu();
    SetUpGrid();
    // Each name confirmed (stored, or refused as there already) shows the list as stored, by name.
    connect(&makers, &kit::SqlTableModel::rowSettled, &makers, &kit::SqlTableModel::Query);
    makers.Query();
}

MakerDlg::~MakerDlg() {
    TAB_maker.setModel(nullptr); // the rows go before the view
}

void MakerDlg::SetUpGrid() {
    makers.SetTable(MAKER);
    makers.SetKey(ID);
    makers.AddColumn(MAKER_NAME, tr("NAME"), true);
    makers.SetOrderBy(MAKER_NAME);
    TAB_maker.setModel(&makers);
    // Column 0 is MAKER_NAME, the first one added. CheckRow() reads the same number, so a column
    // added ahead of it would need both changed.
    TAB_maker.setItemDelegateForColumn(0, new kit::FieldDelegate(
                                              [](QWidget* parent) {
                                                  auto* edit = new kit::EditString(parent);
                                                  edit->setObjectName(QStringLiteral("makerNameEdit"));
                                                  edit->setAccessibleName(tr("NAME"));
                                                  return edit;
                                              },
                                              &TAB_maker));
}

void MakerDlg::MakersMenu() {
    connect(TAB_maker.AddRowAction(kit::RowAction::Add, tr("Add")), &QAction::triggered, this,
            [this] { StartInsert(TAB_maker, makers); });
    connect(TAB_maker.AddRowAction(kit::RowAction::Edit, tr("Edit")), &QAction::triggered, this,
            [this] { StartEdit(TAB_maker); });
    connect(TAB_maker.AddRowAction(kit::RowAction::Remove, tr("Remove")), &QAction::triggered, this,
            &MakerDlg::RemoveMaker);
}

// The current row's key is bound to the placeholder: for a maker with ID 7, a single GAME row with
// MAKER_ID 7 is enough to refuse, and the delete question is then not asked.
void MakerDlg::RemoveMaker() {
    RemoveUnlessUsed(TAB_maker, makers, QStringLiteral("select * from GAME where MAKER_ID = ?"));
}
