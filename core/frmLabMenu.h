#pragma once

#include "platform/db/recordset.h"

#include <QWidget>

namespace ui {
class FlexGrid;
}

namespace core {

// The section picker of a user whose station is not a laboratory station:
// the section chosen becomes the station's section for result work.
class frmLabMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmLabMenu(QWidget *parent = nullptr);

    Q_INVOKABLE void Form_Load();
    // Double-click or Enter in the grid.
    void grdLabSections_Choose();

    ui::FlexGrid *grdLabSections;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace core
