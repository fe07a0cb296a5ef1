#include "formats/formatcodes.h"
#include "formats/frmBuildLabForms.h"
#include "formats/frmBuildLabForms_View.h"
#include "formats/frmBuildInterpretation.h"
#include "formats/frmBuildNormalValues.h"
#include "formats/frmBuildReagentValues.h"
#include "platform/hospital/resultentry.h"
#include "platform/ui/screenhost.h"

namespace formats {

// The screens of the result formats and reference values.
void registerScreens(ui::ScreenRegistry &screens)
{
    screens.add<frmBuildLabForms>();
    screens.add<frmBuildLabForms_View>();
    screens.add<frmBuildReagentValues>();
    screens.add<frmBuildNormalValues>();
    screens.add<frmBuildInterpretation>();
    // The result entry enters a format's results on the area that the
    // format assignment edits the exam's reference fields on.
    hospital::setResultLayoutRule([](const QString &formCode) {
        switch (entryLayoutOf(formCode)) {
        case EntryLayout::Grid: return hospital::ResultLayout::Grid;
        case EntryLayout::TwoColumns: return hospital::ResultLayout::TwoColumns;
        case EntryLayout::CutOff: return hospital::ResultLayout::CutOff;
        case EntryLayout::None: break;
        }
        return hospital::ResultLayout::Lines;
    });
}

} // namespace formats
