/*
 * Turns the classification options into a stored letter and back, and writes a profile's header
 * and members. The header goes through core::SaveMasterRecord(), which settles the code before the
 * stored procedure runs, while the members are deleted and added again inside one transaction.
 * saveHeader() reports database errors itself; replaceMembers() lets them through to its caller.
 */
#include "masterfiles/profiles_p.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"

#include <QRadioButton>

namespace masterfiles::profiles {

namespace {

// The position of a letter is the index of its option: option 1 gives "P", and "P" chooses option
// 1.
const QString Letters = QStringLiteral("CPK");

} // namespace

const core::MasterFile Headers{QStringLiteral("Build_File..tbCoLabProfile"), QStringLiteral("ExamID")};

QString classificationLetter(const ClassOptions &options)
{
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked())
            return Letters.mid(i, 1);
    return {};
}

bool chooseClassification(const ClassOptions &options, const QString &letter)
{
    // The length is tested because indexOf() alone would accept too much: an empty text is found
    // at 0 and "PK" at 1, and each would choose an option.
    const qsizetype i = letter.size() == 1 ? Letters.indexOf(letter) : -1;
    if (i < 0)
        return false;
    options[i]->setChecked(true);
    return true;
}

bool askSaveAsProfile()
{
    return ui::messages().show({QStringLiteral("Are you sure you want to save this exam as Profile?"),
                                QStringLiteral("Add Exam to Profile"), ui::Icon::Question, ui::Buttons::YesNo,
                                ui::Answer::Yes})
           == ui::Answer::Yes;
}

bool saveHeader(bool adding, const QString &code, const QString &loadedCode, const QVariantList &values,
                const QString &title)
{
    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        result = core::SaveMasterRecord(Headers, adding ? core::SaveAs::NewUnderCode : core::SaveAs::Edit, code,
                                        loadedCode, [&values](const QString &settled) {
                                            // The procedure gets the settled code, not the one
                                            // passed in, followed by the caller's values in their
                                            // order.
                                            QVariantList args{settled};
                                            args << values;
                                            core::labConnection().call(QStringLiteral("LAB_AddProfile"), args);
                                        });
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to save the profile: "), title);
        return false;
    }
    // Reached without an exception, so an unsaved result here means the code was refused, not that
    // the database failed.
    if (!result.saved)
        ui::inform(QStringLiteral("Exam is already a profile!"), QStringLiteral("Message"));
    return result.saved;
}

void replaceMembers(const QString &profile, const QList<Member> &members)
{
    ui::Hourglass wait;
    db::Connection &c = core::labConnection();
    db::Transaction t(c);
    // Deleting comes first, so the new numbers start again at 1. With an empty list the delete is
    // still committed and the profile ends up without members.
    c.call(QStringLiteral("Lab_BF_DeleteProfileDetails"), {profile});
    int counter = 0;
    for (const Member &m : members)
        c.call(QStringLiteral("LAB_AddProfileEntry"),
               {profile, m.exam, QString::number(++counter), m.specimen, core::session().CurrentUser->EmployeeCode(),
                m.fixedSpecimen});
    t.commit();
}

} // namespace masterfiles::profiles
