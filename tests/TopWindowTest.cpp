// The program's own runs (no scripted seam): ending everything while windows are open.
#include "kit/ui/TopWindow.h"
#include "kit/ui/Prompts.h"
#include "kit/ui/Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

// As when the system asks the program to end while a dialog runs over the main window and the
// dialog's caller would go on to open another window and ask a question: every loop ends, what
// would open next ends at once, the question counts as closed, and the outermost loop returns.
TEST(TopWindowTest, EndAllUnwindsNestedLoopsAndWhatTheyWouldOpenNext) {
    kit::TopWindow main, dialog, next;
    main.Title("main");
    dialog.Title("dialog");
    next.Title("next");
    int dialogCode = 0, nextCode = 0;
    bool answer = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { kit::EndAll(); });
        dialogCode = dialog.Run();
        nextCode = next.Run();
        answer = kit::PromptYesNo("Do you want to create an initial analysis ?");
    });
    const int mainCode = main.Run();
    EXPECT_EQ(mainCode, kit::IDCANCEL);
    EXPECT_EQ(dialogCode, kit::IDCANCEL);
    EXPECT_EQ(nextCode, kit::IDCANCEL);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(kit::IsEnding()); // over once the outermost loop has returned

    // Afterwards windows run as usual again.
    QTimer::singleShot(0, [&] { next.Break(kit::IDOK); });
    EXPECT_EQ(next.Run(), kit::IDOK);
}

// The same for Qt dialogs run by their exec() under a window of the older kind, and the other way
// round: ending the program rejects each, and one run meanwhile is not even shown.
TEST(TopWindowTest, EndAllRejectsRunningQtDialogsToo) {
    kit::TopWindow main;
    main.Title("main");
    QDialog dialog, next;
    int dialogCode = -1, nextCode = -1;
    bool nextShown = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { kit::EndAll(); });
        dialogCode = kit::Exec(dialog);
        QTimer::singleShot(0, [&] { nextShown = next.isVisible(); });
        nextCode = kit::Exec(next);
    });
    EXPECT_EQ(main.Run(), kit::IDCANCEL);
    EXPECT_EQ(dialogCode, QDialog::Rejected);
    EXPECT_EQ(nextCode, QDialog::Rejected);
    EXPECT_FALSE(nextShown);
    EXPECT_FALSE(kit::IsEnding());

    // A Qt dialog alone: EndAll() from inside its run ends it and is over once it has returned.
    QTimer::singleShot(0, [] { kit::EndAll(); });
    EXPECT_EQ(kit::Exec(dialog), QDialog::Rejected);
    EXPECT_FALSE(kit::IsEnding());
    QTimer::singleShot(0, [&] { dialog.accept(); });
    EXPECT_EQ(kit::Exec(dialog), QDialog::Accepted);
}

// The program's run of its main window, QApplication::exec(), as the system ends it while a dialog
// runs over the window: the dialog is rejected, what would open next is not shown, the window
// closes and the run returns.
TEST(TopWindowTest, EndAllEndsTheMainWindowsRun) {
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
