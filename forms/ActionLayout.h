#pragma once

#include "forms/Captions.h"
#include "kit/ui/Button.h"
#include "kit/ui/DocEdit.h"
#include "kit/ui/EditInt.h"
#include "kit/ui/EditTime.h"
#include "kit/ui/Label.h"
#include "kit/ui/Option.h"
#include "kit/ui/TopWindow.h"

// The entry editor's form: 492 x 188 layout units.
template <class T> class WithActionLayout : public T {
public:
    kit::Label L_Date;
    kit::EditTime E_Time;
    kit::Option O_Finished;
    kit::Button ok;
    kit::Button cancel;
    kit::Label L_Comment;
    kit::DocEdit DE_Comment;
    kit::EditInt E_ActionType;
    kit::EditInt E_PcbId;
    kit::EditInt E_ParentId;

    void InitLayout() {
        using kit::HAnchor;
        using kit::VAnchor;
        this->SetLayoutSize(492, 188);
        Caption(L_Date, "L_Date", "Date");
        Caption(O_Finished, "O_Finished", "Finished");
        Caption(ok, "ok", "OK");
        Caption(cancel, "cancel", "Cancel");
        Caption(L_Comment, "L_Comment", "Comment");
        E_Time.setObjectName("E_Time");
        DE_Comment.setObjectName("DE_Comment");
        E_ActionType.setObjectName("E_ActionType");
        E_ActionType.setAccessibleName("Entry kind");
        E_PcbId.setObjectName("E_PcbId");
        E_PcbId.setAccessibleName("Board");
        E_ParentId.setObjectName("E_ParentId");
        E_ParentId.setAccessibleName("Parent entry");
        // Labels go first so that the controls they enclose lie above them. A wider or taller
        // window gives the room to the comment; the short fields keep their size.
        this->Place(L_Date, 8, 4, 196, 28, HAnchor::Left, VAnchor::Top);
        this->Place(L_Comment, 8, 36, 484, 148, HAnchor::Both, VAnchor::Both);
        this->Place(E_Time, 80, 8, 138, 20); // room for the seconds with any font
        this->Place(O_Finished, 224, 8, 100, 20);
        this->Place(ok, 364, 4, 56, 23, HAnchor::Right);
        this->Place(cancel, 428, 4, 56, 23, HAnchor::Right);
        this->Place(DE_Comment, 80, 40, 404, 140, HAnchor::Both, VAnchor::Both);
        this->Place(E_ActionType, 12, 116, 28, 19);
        this->Place(E_PcbId, 12, 136, 28, 19);
        this->Place(E_ParentId, 12, 156, 28, 19);
        L_Date.Names(E_Time);
        L_Comment.Names(DE_Comment);
    }
};
