/*
 * Shared behaviour of the entry screens' category lists and doctor boxes. The code box decides
 * whether the name is typed or looked up, and the functions keep no state of their own.
 */
#include "charging/entryparts.h"

#include "core/session.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QLineEdit>

namespace charging::entry {

void fillCategoryLists(QComboBox *transplant, QComboBox *dialysis)
{
    transplant->clear();
    transplant->addItems({QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")});
    transplant->setCurrentIndex(0);
    dialysis->clear();
    dialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    dialysis->setCurrentIndex(0);
}

void doctorCodeChanged(QLineEdit *code, QLineEdit *name)
{
    // The whole text is compared, so "05" counts as another code. That branch shuts the name box
    // but keeps its text, such as a name findDoctorByCode() wrote.
    if (code->text() != QLatin1String("0")) {
        name->setEnabled(false);
        return;
    }
    name->clear();
    name->setEnabled(true);
    if (name->isVisible())
        name->setFocus(Qt::OtherFocusReason);
}

bool findDoctorByCode(QLineEdit *code, QLineEdit *name)
{
    const auto &search = core::session().CodeLookup;
    if (!search)
        return false;
    search->setSearchMode(true);
    if (!search->SearchListing(code->text(), hospital::ICodeSearch::Doctors))
        return false;
    const hospital::DoctorEntry doctor = search->DoctorRecord();
    name->setText(QStringLiteral("DR. ") + doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
    code->setText(doctor.ResultCode);
    return true;
}

void refuseEmptyDoctorName(const QLineEdit *name, bool &Cancel)
{
    // Cancel is set but not cleared here, so the caller must start it at false. A name of blanks
    // alone passes.
    if (!name->text().isEmpty())
        return;
    ui::inform(QStringLiteral("You have to fill-up doctor name first."), QStringLiteral("Incomplete data"));
    Cancel = true;
}

} // namespace charging::entry
