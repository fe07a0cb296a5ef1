#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/screen.h"

namespace ui {
class FlexGrid;
}

namespace core {

// The section picker of a user whose station is not a laboratory station:
// the section chosen becomes the station's section for result work.
class frmLabMenu : public ui::Screen {
    Q_OBJECT
public:
    explicit frmLabMenu(QWidget *parent = nullptr);

    void Form_Load() override;
    // Double-click or Enter in the grid.
    void grdLabSections_Choose();

    ui::FlexGrid *grdLabSections;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace core
