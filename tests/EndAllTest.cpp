// The program's own runs (no scripted seam): ending everything while windows are open.
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

// As when the system asks the program to end while a dialog runs over another and the inner
// dialog's caller would go on to open another window and ask a question: every run ends rejected,
// what would open next is not even shown, the question counts as closed, and the outermost run
// returns.
TEST(EndAllTest, EndAllUnwindsNestedDialogsAndWhatTheyWouldOpenNext) {
    QDialog main, dialog, next;
    main.setWindowTitle("main");
    dialog.setWindowTitle("dialog");
    next.setWindowTitle("next");
    int dialogCode = -1, nextCode = -1;
    bool nextShown = false, answer = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { kit::EndAll(); });
        dialogCode = kit::Exec(dialog);
        QTimer::singleShot(0, [&] { nextShown = next.isVisible(); });
        nextCode = kit::Exec(next);
        answer = kit::PromptYesNo("Do you want to create an initial analysis ?");
    });
    EXPECT_EQ(kit::Exec(main), QDialog::Rejected);
    EXPECT_EQ(dialogCode, QDialog::Rejected);
    EXPECT_EQ(nextCode, QDialog::Rejected);
    EXPECT_FALSE(nextShown);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(kit::IsEnding()); // over once the outermost run has returned

    // A dialog alone: EndAll() from inside its run ends it and is over once it has returned;
    // afterwards dialogs run as usual again.
    QTimer::singleShot(0, [] { kit::EndAll(); });
    EXPECT_EQ(kit::Exec(dialog), QDialog::Rejected);
    EXPECT_FALSE(kit::IsEnding());
    QTimer::singleShot(0, [&] { next.accept(); });
    EXPECT_EQ(kit::Exec(next), QDialog::Accepted);
}

// The program's run of its main window, QApplication::exec(), as the system ends it while a dialog
// runs over the window: the dialog is rejected, what would open next is not shown, the window
// closes and the run returns.
TEST(EndAllTest, EndAllEndsTheMainWindowsRun) {
    QMainWindow main;
    QDialog dialog, next;
    int dialogCode = -1, nextCode = -1;
    bool dialogShown = false, nextShown = false, answer = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            dialogShown = dialog.isVisible();
            kit::EndAll();
        });
        dialogCode = kit::Exec(dialog);
        QTimer::singleShot(0, [&] { nextShown = next.isVisible(); });
        nextCode = kit::Exec(next);
        answer = kit::PromptYesNo("Do you want to create an initial analysis ?");
    });
    EXPECT_EQ(kit::ExecMain(main), 0);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(dialogCode, QDialog::Rejected);
    EXPECT_EQ(nextCode, QDialog::Rejected);
    EXPECT_FALSE(nextShown);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(kit::IsEnding());

    // Closing the window ends the run too; afterwards dialogs run as usual again.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { dialog.accept(); });
        dialogCode = kit::Exec(dialog);
        main.close();
    });
    EXPECT_EQ(kit::ExecMain(main), 0);
    EXPECT_EQ(dialogCode, QDialog::Accepted);

    // A box after the run waits for its answer, as the one saying what a restore did does.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "OK") {
                    asked = true;
                    button->click();
                }
    });
    EXPECT_TRUE(kit::PromptOKCancel("The collection is now the backup of 21/12/2026 09:30 (1 board)."));
    EXPECT_TRUE(asked);
}
