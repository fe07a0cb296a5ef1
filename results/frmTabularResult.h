#pragma once

#include "platform/ui/screen.h"

namespace ui {
class FlexGrid;
}

namespace results {

// A patient's urinalyses in a table, and the same table turned on its side.
// Everything happens when it loads; it writes nothing.
class frmTabularResult : public ui::Screen {
    Q_OBJECT
public:
    explicit frmTabularResult(QWidget *parent = nullptr);

    void Form_Load() override;

    // The patient whose urinalyses it shows: the hospital number in the
    // setting TabularPatient of the section Results.
    static QString patientNumber();

    ui::FlexGrid *MSHFlexGrid1;
    ui::FlexGrid *MSHFlexGrid2;
};

} // namespace results
