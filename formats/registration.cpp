#include "formats/formatcodes.h"
#include "formats/frmBuildLabForms.h"
#include "formats/frmBuildLabForms_View.h"
#include "formats/resultsheets.h"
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
    // format assignment edits the exam's reference fields on, or item by
    // item of the sheet that the format prints.
    hospital::setResultLayoutRule([](const QString &formCode, const QString &formType, const QString &valueType) {
        hospital::ResultForm form;
        const SheetChoice sheet = resultSheetOf(formType, valueType);
        if (sheet.kind == SheetChoice::Sheet)
            form.sheet = sheetRowsKey(sheet.sheet);
        switch (entryLayoutOf(formCode)) {
        case EntryLayout::Grid: form.layout = hospital::ResultLayout::Grid; break;
        case EntryLayout::TwoColumns: form.layout = hospital::ResultLayout::TwoColumns; break;
        case EntryLayout::CutOff: form.layout = hospital::ResultLayout::CutOff; break;
        case EntryLayout::None: break;
        }
        return form;
    });
}

} // namespace formats
