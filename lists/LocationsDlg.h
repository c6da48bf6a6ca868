#pragma once

#include "lists/RecordList.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class LocationsLayout;
}

// "Locations list": the locations in a read-only grid, created, edited and removed through the
// context menu and the location editor.
class LocationsDlg : public QDialog {
    Q_OBJECT
public:
    explicit LocationsDlg(QWidget* parent = nullptr);
    ~LocationsDlg() override;

    void LocationsMenu(); // the grid's menu items
    void CreateLocation();
    void EditLocation();
    void RemoveLocation();

private:
    const std::unique_ptr<Ui::LocationsLayout> form_;

public:
    kit::SqlArray& TAB_locations;
    QPushButton& BTN_Close;

private:
    void SetUpGrid();

    RecordList records_;
};
