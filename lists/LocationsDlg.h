#pragma once

#include "forms/LocationsLayout.h"
#include "kit/ui/TopWindow.h"
#include "lists/RecordList.h"

// "Locations list": the locations in a read-only grid, created, edited and removed through the
// context menu and the location editor.
class LocationsDlg : public WithLocationsLayout<kit::TopWindow> {
    Q_OBJECT
public:
    LocationsDlg();
    ~LocationsDlg() override;

    void LocationsMenu(); // the grid's menu items
    void CreateLocation();
    void EditLocation();
    void RemoveLocation();

private:
    void SetUpGrid();

    RecordList records_;
};
