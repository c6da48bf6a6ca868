#include "tests/support/UserInput.h"

#include "kit/ui/DropList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

void TypeInto(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    if (text.size() > 100) {
        edit.insert(text);
        return;
    }
    if (text.isEmpty())
        edit.del();
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
    }
    EXPECT_EQ(edit.text(), text);
}

void ChooseEntry(kit::DropList& list, const QString& text) {
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    emit list.activated(index);
}

void ClickHeader(QHeaderView& header, int section) {
    const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                    header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
