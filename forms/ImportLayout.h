/*
 * Adds the controls of the import preview to the window class T and arranges them from top to
 * bottom: file and header option, column choices, preview, problems, summary, then progress and
 * buttons. InitLayout() only names, captions and places them; the lists, tables and the file and
 * summary labels get their contents elsewhere. The field arrays run in parallel, so one index
 * stands for the same field in the captions, labels, lists and slots.
 */
#pragma once

#include "kit/ui/ArrayCtrl.h"
#include "kit/ui/Button.h"
#include "kit/ui/DropList.h"
#include "kit/ui/Label.h"
#include "kit/ui/LabelBox.h"
#include "kit/ui/Option.h"
#include "kit/ui/TopWindow.h"

#include <QProgressBar>
#include <array>

// The import preview's form: 880 x 480 layout units. The column choices come in the order of
// the fields they fill: Game, Maker, Type, State, Tag, Location, Origin, Tested last, First
// analysis; then the order the dates are read in.
template <class T> class WithImportLayout : public T {
public:
    kit::Label L_File;
    kit::Option O_Header;
    kit::LabelBox L_Columns;
    std::array<kit::Label, 9> L_Field;
    std::array<kit::DropList, 9> DL_Column;
    kit::Label L_DateOrder;
    kit::DropList DL_DateOrder;
    kit::Label L_Preview;
    kit::ArrayCtrl TAB_preview;
    kit::Label L_Problems;
    kit::ArrayCtrl TAB_problems;
    kit::Label L_Summary;
    QProgressBar PB_Progress;
    kit::Button ok;
    kit::Button cancel;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(880, 480);
        this->Title("Import boards");
        L_File.setObjectName("L_File");
        O_Header.setObjectName("O_Header");
        O_Header.setText("First row holds the column names");
        L_Columns.setObjectName("L_Columns");
        L_Columns.setTitle("Columns");
        static const char* const fields[9] = {"Game",     "Maker",  "Type",        "State",         "Tag",
                                              "Location", "Origin", "Tested last", "First analysis"};
        // The index becomes part of the object name, so the list for Tag, at index 4, is
        // DL_Column4. Reordering the captions changes which field each name stands for.
        for (int i = 0; i < 9; ++i) {
            L_Field[i].setText(fields[i]);
            DL_Column[i].setObjectName(QStringLiteral("DL_Column%1").arg(i));
        }
        L_DateOrder.setText("Dates");
        DL_DateOrder.setObjectName("DL_DateOrder");
        L_Preview.setObjectName("L_Preview");
        L_Preview.setText("First 20 rows as they will be stored");
        TAB_preview.setObjectName("TAB_preview");
        TAB_preview.setAccessibleName("First 20 rows as they will be stored");
        L_Problems.setObjectName("L_Problems");
        L_Problems.setText("Rows refused and cells left empty");
        TAB_problems.setObjectName("TAB_problems");
        TAB_problems.setAccessibleName("Rows refused and cells left empty");
        L_Summary.setObjectName("L_Summary");
        PB_Progress.setObjectName("PB_Progress");
        PB_Progress.setAccessibleName("Progress");
        ok.setObjectName("ok");
        ok.setText("Import");
        cancel.setObjectName("cancel");
        cancel.setText("Cancel");
        this->Place(L_File, 8, 0, 864, 24, HAnchor::Both);
        this->Place(O_Header, 8, 22, 400, 16);
        // Four choices a line, each a label and its list.
        this->Place(L_Columns, 4, 42, 872, 100, HAnchor::Both);
        // Slots fill from left to right, four to a line. Slot 5 gives x = 10 + 216 * 1 = 226 and y
        // = 60 + 26 * 1 = 86, so its list starts at 304. The label is taller than the list and
        // starts 4 units higher, which centres its text on it. The box ends at 142, so three lines
        // fit, up to slot 11.
        const auto place = [this](kit::Label& label, kit::DropList& list, int slot) {
            const int x = 10 + 216 * (slot % 4), y = 60 + 26 * (slot / 4);
            this->Place(label, x, y - 4, 78, 28);
            this->Place(list, x + 78, y, 130, 19);
            label.Names(list);
        };
        for (int i = 0; i < 9; ++i)
            place(L_Field[i], DL_Column[i], i);
        // The date order follows the nine fields as slot 9, second on the third line.
        place(L_DateOrder, DL_DateOrder, 9);
        this->Place(L_Preview, 8, 140, 400, 24);
        this->Place(TAB_preview, 4, 164, 872, 150, HAnchor::Both);
        this->Place(L_Problems, 8, 312, 400, 24);
        // This table alone takes the extra height of a taller window; the rows below it are
        // anchored to the bottom and move down with its lower edge.
        this->Place(TAB_problems, 4, 336, 872, 94, HAnchor::Both, VAnchor::Both);
        this->Place(L_Summary, 8, 430, 864, 24, HAnchor::Both, VAnchor::Bottom);
        this->Place(PB_Progress, 8, 456, 720, 15, HAnchor::Both, VAnchor::Bottom);
        this->Place(ok, 752, 456, 60, 15, HAnchor::Right, VAnchor::Bottom);
        this->Place(cancel, 816, 456, 56, 15, HAnchor::Right, VAnchor::Bottom);
    }
};
