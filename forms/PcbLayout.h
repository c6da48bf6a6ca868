/*
 * Lays out a board's editing form on top of the window type T: captioned fields at the upper left,
 * a fault frame beside them, and a tree across the bottom. InitLayout first gives the controls
 * their names and texts, then places them, then ties captions to fields. The order of the Place
 * calls sets which control lies above which, and the anchors and spans decide who gets the extra
 * room when the window grows. No data is loaded here.
 */
#pragma once

#include "forms/Captions.h"
#include "kit/ui/Button.h"
#include "kit/ui/DropList.h"
#include "kit/ui/EditDate.h"
#include "kit/ui/EditInt.h"
#include "kit/ui/EditString.h"
#include "kit/ui/Label.h"
#include "kit/ui/LabelBox.h"
#include "kit/ui/TopWindow.h"
#include "kit/ui/TreeCtrl.h"

// The board editor's form: 480 x 456 layout units.
template <class T> class WithPcbLayout : public T {
public:
    // Each caption's rectangle also encloses its field: L_Game covers 8 to 412 across and 8 to 36
    // down, DL_Game 52 to 408 and 12 to 31 inside it.
    kit::Label L_Game;
    kit::DropList DL_Game;
    kit::Label L_Type;
    kit::DropList DL_Type;
    kit::Label L_State;
    kit::DropList DL_State;
    kit::Label L_Location;
    kit::DropList DL_Location;
    kit::Label L_Origin;
    kit::DropList DL_Origin;
    kit::Label L_Tag;
    kit::EditString ES_Tag;
    kit::Label L_TestedLast;
    kit::EditDate D_LastTestDate;
    kit::LabelBox L_Faults;
    kit::EditInt E_PcbId;
    kit::EditString ES_Faults;
    kit::TreeCtrl TC_AnalysisAction;
    kit::Button BTN_Sheet;
    kit::Button ok;
    kit::Button cancel;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(480, 456);
        this->Title("Pcb");
        Caption(L_Game, "L_Game", "Game");
        Caption(L_Type, "L_Type", "Type");
        Caption(L_State, "L_State", "State");
        Caption(L_Location, "L_Location", "Location");
        Caption(L_Origin, "L_Origin", "Origin");
        Caption(L_Tag, "L_Tag", "Tag");
        Caption(L_TestedLast, "L_TestedLast", "Tested last");
        L_Faults.setObjectName("L_Faults");
        L_Faults.setTitle("Fault(s)");
        Caption(ok, "ok", "OK");
        Caption(cancel, "cancel", "Cancel");
        Caption(BTN_Sheet, "BTN_Sheet", "Repair sheet…");
        DL_Game.setObjectName("DL_Game");
        DL_Type.setObjectName("DL_Type");
        DL_State.setObjectName("DL_State");
        DL_Location.setObjectName("DL_Location");
        DL_Origin.setObjectName("DL_Origin");
        ES_Tag.setObjectName("ES_Tag");
        D_LastTestDate.setObjectName("D_LastTestDate");
        E_PcbId.setObjectName("E_PcbId");
        // This field and the two below have no caption tied to them by Names, so their accessible
        // names are set directly.
        E_PcbId.setAccessibleName("Board");
        ES_Faults.setObjectName("ES_Faults");
        ES_Faults.setAccessibleName("Stored faults");
        TC_AnalysisAction.setObjectName("TC_AnalysisAction");
        TC_AnalysisAction.setAccessibleName("Analysis & Actions");
        // Captions and the frame go first, so that the controls they enclose lie above them.
        // A taller window gives half its room to the fault boxes and half to the repair log below
        // them; a wider one goes to the log and the long fields. The rest keep their places.
        this->Place(L_Game, 8, 8, 404, 28, HAnchor::Both, VAnchor::Top);
        this->Place(L_Type, 8, 40, 152, 28);
        this->Place(L_State, 164, 40, 248, 28);
        this->Place(L_Location, 8, 72, 280, 28);
        this->Place(L_Origin, 8, 104, 280, 28);
        // The tag gives a little of its width to the date, which must show all of "05/03/2011".
        this->Place(L_Tag, 8, 136, 132, 28);
        this->Place(L_TestedLast, 148, 136, 160, 28);
        // A span gives the share of the extra room by which the near and the far edge move. With
        // 100 units more height the frame's top stays and its bottom moves down 50; with more
        // width both its sides move right in full, so it keeps its width.
        this->Place(L_Faults, 312, 72, 164, 132, kit::Span{1, 1}, kit::Span{0, 0.5});
        // Anchored like its caption, so that the two widen together and the field stays inside.
        this->Place(DL_Game, 52, 12, 356, 19, HAnchor::Both, VAnchor::Top);
        this->Place(DL_Type, 52, 44, 104, 19);
        this->Place(DL_State, 204, 44, 204, 19);
        this->Place(DL_Location, 64, 76, 220, 19);
        this->Place(DL_Origin, 64, 108, 220, 19);
        this->Place(ES_Tag, 64, 140, 76, 19);
        this->Place(D_LastTestDate, 224, 140, 84, 19);
        this->Place(E_PcbId, 108, 176, 64, 19);
        this->Place(ES_Faults, 176, 176, 100, 19);
        // The top moves by the same half as the bottom of L_Faults, so the gap between 204 and 212
        // stays 8 units at any height. Change the two spans together, or the frame and the tree
        // will overlap or drift apart.
        this->Place(TC_AnalysisAction, 20, 212, 452, 220, kit::Span{0, 1}, kit::Span{0.5, 1});
        this->Place(BTN_Sheet, 216, 184, 92, 15, HAnchor::Left, VAnchor::Top);
        // Moves with the right edge just as L_Game grows towards it, which keeps the 8 units
        // between 412 and 420.
        this->Place(ok, 420, 20, 56, 15, HAnchor::Right, VAnchor::Top);
        this->Place(cancel, 420, 40, 56, 15, HAnchor::Right, VAnchor::Top);
        L_Game.Names(DL_Game);
        L_Type.Names(DL_Type);
        L_State.Names(DL_State);
        L_Location.Names(DL_Location);
        L_Origin.Names(DL_Origin);
        L_Tag.Names(ES_Tag);
        L_TestedLast.Names(D_LastTestDate);
    }
};
