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

// The import preview's form: 640 x 460 layout units. The column choices come in the order of
// the fields they fill: Game, Maker, Type, State, Tag, Location, Origin, Tested last.
template <class T> class WithImportLayout : public T {
public:
    kit::Label L_File;
    kit::Option O_Header;
    kit::LabelBox L_Columns;
    std::array<kit::Label, 8> L_Field;
    std::array<kit::DropList, 8> DL_Column;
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
        this->SetLayoutSize(640, 460);
        this->Title("Import boards");
        L_File.setObjectName("L_File");
        O_Header.setObjectName("O_Header");
        O_Header.setText("First row holds the column names");
        L_Columns.setObjectName("L_Columns");
        L_Columns.setTitle("Columns");
        static const char* const fields[8] = {"Game", "Maker",    "Type",   "State",
                                              "Tag",  "Location", "Origin", "Tested last"};
        for (int i = 0; i < 8; ++i) {
            L_Field[i].setText(fields[i]);
            DL_Column[i].setObjectName(QStringLiteral("DL_Column%1").arg(i));
        }
        L_Preview.setObjectName("L_Preview");
        L_Preview.setText("First 20 rows as they will be stored");
        TAB_preview.setObjectName("TAB_preview");
        TAB_preview.setAccessibleName("First 20 rows as they will be stored");
        L_Problems.setObjectName("L_Problems");
        L_Problems.setText("Rows that cannot be read");
        TAB_problems.setObjectName("TAB_problems");
        TAB_problems.setAccessibleName("Rows that cannot be read");
        L_Summary.setObjectName("L_Summary");
        PB_Progress.setObjectName("PB_Progress");
        PB_Progress.setAccessibleName("Progress");
        ok.setObjectName("ok");
        ok.setText("Import");
        cancel.setObjectName("cancel");
        cancel.setText("Cancel");
        this->Place(L_File, 8, 0, 624, 24, HAnchor::Both);
        this->Place(O_Header, 8, 22, 400, 16);
        this->Place(L_Columns, 4, 42, 632, 74, HAnchor::Both);
        for (int i = 0; i < 8; ++i) {
            const int x = 10 + 156 * (i % 4), y = 60 + 26 * (i / 4);
            this->Place(L_Field[i], x, y - 4, 62, 28);
            this->Place(DL_Column[i], x + 62, y, 90, 19);
            L_Field[i].Names(DL_Column[i]);
        }
        this->Place(L_Preview, 8, 114, 400, 24);
        this->Place(TAB_preview, 4, 138, 632, 150, HAnchor::Both);
        this->Place(L_Problems, 8, 286, 400, 24);
        this->Place(TAB_problems, 4, 310, 632, 100, HAnchor::Both, VAnchor::Both);
        this->Place(L_Summary, 8, 408, 500, 24, HAnchor::Left, VAnchor::Bottom);
        this->Place(PB_Progress, 8, 436, 480, 15, HAnchor::Both, VAnchor::Bottom);
        this->Place(ok, 512, 436, 60, 15, HAnchor::Right, VAnchor::Bottom);
        this->Place(cancel, 576, 436, 56, 15, HAnchor::Right, VAnchor::Bottom);
    }
};
