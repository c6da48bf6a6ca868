#pragma once

#include "kit/ui/TableView.h"
#include "lists/RecordList.h"

#include <QDialog>
#include <QPushButton>
#include <memory>

namespace Ui {
class LocationsLayout;
}

// "Locations list": the locations in a read-only list, created, edited and removed through the
// context menu and the location editor.
class LocationsDlg : public QDialog {
    Q_OBJECT
public:
    explicit LocationsDlg(kit::Session& session, QWidget* parent = nullptr);
    ~LocationsDlg() override;

    void LocationsMenu(); // the list's menu items
    void CreateLocation();
    void EditLocation();
    void RemoveLocation();

private:
    const std::unique_ptr<Ui::LocationsLayout> form_;

public:
    kit::TableView& TAB_locations;
    QPushButton& BTN_Close;

private:
    void SetUpGrid();

    RecordList records_;
};
