/*
 * Carries a renal biopsy request between the screen and two stored procedures, with its texts in
 * one array. Three orders have to agree: the Field enumeration, FieldNames, which names the
 * array's slots, and SaveOrder, which arranges the same names for the save call. Saving walks
 * SaveOrder and finds each value through FieldNames; reading walks FieldNames and fills the array
 * slot by slot.
 */
#include "histopath/clsRenalBiopsyRequest.h"

#include "core/session.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/messages.h"

namespace histopath {

// Name i belongs to slot i of the Field enumeration: "IdNum" is 0 and "DonorName" 32. A field
// added or moved in one must be added or moved in the other, since nothing checks the pairing.
const QStringList &clsRenalBiopsyRequest::FieldNames()
{
    static const QStringList names = {
        QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("DonorAge"),
        QStringLiteral("DonorRelationship"), QStringLiteral("CYALevel"), QStringLiteral("ReasonForBiopsy"),
        QStringLiteral("RenalQuestions"), QStringLiteral("DateOfOperation"), QStringLiteral("DateOfTransplant"),
        QStringLiteral("RenalNum"), QStringLiteral("RoomID"), QStringLiteral("RenalOperationFindings"),
        QStringLiteral("RenalOperationType"), QStringLiteral("RenalPreOperation"), QStringLiteral("RenalTissue"),
        QStringLiteral("ClinicalHistory"), QStringLiteral("ClinicalImpression"), QStringLiteral("Hypertensive"),
        QStringLiteral("HypertensiveDuration"), QStringLiteral("Diabetic"), QStringLiteral("DiabeticDuration"),
        QStringLiteral("OtherPastIllnesses"), QStringLiteral("UrinalysisResult"), QStringLiteral("SerumCrea"),
        QStringLiteral("UrineProtein"), QStringLiteral("AsoTiter"), QStringLiteral("ANA"), QStringLiteral("HepBsAg"),
        QStringLiteral("HCV"), QStringLiteral("OtherLabs"), QStringLiteral("PresentMedications"),
        QStringLiteral("PreviousBiopsies"), QStringLiteral("DonorName")};
    return names;
}

// Derived from FieldNames, so the two lists hold the same names. RenalNum and RoomID leave places
// 9 and 10 for 2 and 3, DonorAge moves from 2 to 4, and the names from place 11 on stay where they
// were.
const QStringList &clsRenalBiopsyRequest::SaveOrder()
{
    static const QStringList order = [] {
        QStringList names = FieldNames();
        // Both are taken out before they are put back, as removeAll would also remove a copy
        // already inserted.
        names.removeAll(QStringLiteral("RenalNum"));
        names.removeAll(QStringLiteral("RoomID"));
        names.insert(2, QStringLiteral("RenalNum"));
        names.insert(3, QStringLiteral("RoomID"));
        return names;
    }();
    return order;
}

bool clsRenalBiopsyRequest::Save_Renal()
{
    QVariantList values;
    // The save call takes its values by position, so each name is turned back into its slot: the
    // third name, RenalNum, fetches slot 9.
    for (const QString &name : SaveOrder())
        values << m_fields[FieldNames().indexOf(name)];
    // The error ends here as False; a caller that holds a transaction must use that answer to
    // decide against committing.
    try {
        core::labConnection().call(QStringLiteral("Lab_RequestForm_Renal_SaveRequest"), values);
    } catch (const db::DbError &e) {
        ui::messages().show({QStringLiteral("Error: ") + e.providerText(), {}, ui::Icon::None, ui::Buttons::Ok});
        return false;
    }
    return true;
}

bool clsRenalBiopsyRequest::Get_Renal(const QString &ControlNumber)
{
    db::Recordset rs = core::labConnection().call(QStringLiteral("Lab_RequestForm_Renal_RetrieveRequest"), {ControlNumber});
    if (rs.isEmpty())
        return false;
    rs.moveFirst();
    const QStringList &names = FieldNames();
    // The retrieving procedure calls the room "Room", while the save order and the array know it
    // as "RoomID"; the other columns carry the field's own name.
    for (int i = 0; i < names.size(); ++i)
        m_fields[i] = rs.text(names.at(i) == QLatin1String("RoomID") ? QStringLiteral("Room") : names.at(i));
    rs.close();
    return true;
}

} // namespace histopath
