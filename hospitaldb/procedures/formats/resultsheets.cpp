// The rows of the result sheets (reports/LabPrint_*.RPT and their
// subreports).
//
// Every sheet calls
//
//     Lab_Report_ResultSheet(RequestNum, Sheet, MedTech, Pathologist, Option)
//
// with the request number it was given (tbLabMaster.RequestNum, one
// requested exam), the sheet's own key, the names that sign when the caller
// gives them, and the sheet's option. Each row begins with the same columns,
// the patient block and the signatures:
//
//     RequestNum HospNum IdNum PatientName Age Sex PatientType Room
//     Physician ChargeSlip RequestDate ResultDate Exam Section Specimen
//     AccessionNum MedTech MedTechLicense VerifiedBy Pathologist
//     PathologistLicense
//
// then the sheet's own columns:
//
// - A form sheet (urinalysis, crossmatch, ...) gives one row whose columns
//   are the items of the form (formSheets() below), each the result text of
//   that item; the report prints the form's labels and normal values itself.
// - A list sheet gives one row per result line: the requested exam, or the
//   members of a requested profile, in their order, with
//
//     Part LineNo Item Result Flag Unit NormalValues SIResult SIUnit
//     SINormalValues ConversionFactor CutOff ColumnA ColumnB Remarks
//     Interpretation
//
//   Part names the part of the sheet a line belongs to (see partOf());
//   the normal values, units, factors, cut-off and columns are the exam's
//   reference fields as the format assignment keeps them.
//
// A request number that names no request (a sample printout gives none)
// gives the row of an empty form, one empty line of a list sheet and one
// empty line of each part, so that the sample shows every heading; a
// request without lines of a part gives none of that part.
//
// The result of each line is the value entered for it (tbLabResult), with
// its flag ("H", "L") and its SI value; the two text columns of a line show
// the texts entered in them, else the format's own. The result entry enters
// a form sheet item by item (each saved under its item's name); ResultRemarks
// without an entry of its own prints the result's remarks. A line or item
// without a result is Null.
#include "hospitaldb/procedures/common.h"
#include "hospitaldb/procedures/formats/resultsheets_p.h"
#include "hospitaldb/procedures/registry.h"
#include "hospitaldb/procedures/results/results_p.h"

#include "platform/dates/dates.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/value.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace hospitaldb::procs::formats {

namespace {

struct FormSheet {
    QString key;
    QStringList items;
};

// The form sheets and the items that their reports print.
const QList<FormSheet> &formSheets()
{
    static const QList<FormSheet> sheets = {
        {QStringLiteral("APTT"), {QStringLiteral("APTTPatient"), QStringLiteral("APTTControl"),
                                  QStringLiteral("APTTRatio"), QStringLiteral("ResultRemarks")}},
        {QStringLiteral("CROSSMATCH"),
         {QStringLiteral("PatientABO"), QStringLiteral("PatientRh"), QStringLiteral("UnitNo"),
          QStringLiteral("Component"), QStringLiteral("DonorABO"), QStringLiteral("DonorRh"),
          QStringLiteral("UnitVolume"), QStringLiteral("CollectionDate"), QStringLiteral("ExpiryDate"),
          QStringLiteral("BloodSource"), QStringLiteral("MajorIS"), QStringLiteral("Major37"),
          QStringLiteral("MajorAHG"), QStringLiteral("MinorXM"), QStringLiteral("AntibodyScreen"),
          QStringLiteral("XMInterpretation"), QStringLiteral("ReleasedDate"), QStringLiteral("ReleasedBy"),
          QStringLiteral("ReceivedBy"), QStringLiteral("ResultRemarks")}},
        {QStringLiteral("FLOWCYTOMETRY"),
         {QStringLiteral("ClinicalData"), QStringLiteral("CD3Percent"), QStringLiteral("CD3Absolute"),
          QStringLiteral("CD4Percent"), QStringLiteral("CD4Absolute"), QStringLiteral("CD8Percent"),
          QStringLiteral("CD8Absolute"), QStringLiteral("CD4CD8Ratio"), QStringLiteral("CD19Percent"),
          QStringLiteral("CD19Absolute"), QStringLiteral("NKPercent"), QStringLiteral("NKAbsolute"),
          QStringLiteral("FlowInterpretation")}},
        {QStringLiteral("HLASCREENING"),
         {QStringLiteral("Method"), QStringLiteral("ClassIResult"), QStringLiteral("ClassIPRA"),
          QStringLiteral("ClassIIResult"), QStringLiteral("ClassIIPRA"), QStringLiteral("HLAInterpretation"),
          QStringLiteral("ResultRemarks")}},
        {QStringLiteral("HLASPECIFIC"),
         {QStringLiteral("Method"), QStringLiteral("ClassIA"), QStringLiteral("ClassIB"), QStringLiteral("ClassIC"),
          QStringLiteral("ClassIIDR"), QStringLiteral("ClassIIDQ"), QStringLiteral("ClassIIDP"),
          QStringLiteral("MFICutOff"), QStringLiteral("Unacceptable"), QStringLiteral("HLAInterpretation"),
          QStringLiteral("ResultRemarks")}},
        {QStringLiteral("CULTURE"),
         {QStringLiteral("SpecimenSite"), QStringLiteral("CollectionDate"), QStringLiteral("GramStain"),
          QStringLiteral("Organism"), QStringLiteral("ColonyCount"), QStringLiteral("ResultRemarks")}},
        {QStringLiteral("HISTOPATH"),
         {QStringLiteral("ReceivedDate"), QStringLiteral("ClinicalData"), QStringLiteral("GrossDescription"),
          QStringLiteral("MicroscopicDescription"), QStringLiteral("Diagnosis"), QStringLiteral("ResultRemarks"),
          QStringLiteral("Amended")}},
        {QStringLiteral("URINALYSIS"),
         {QStringLiteral("Color"), QStringLiteral("Transparency"), QStringLiteral("pH"),
          QStringLiteral("SpecificGravity"), QStringLiteral("Protein"), QStringLiteral("Glucose"),
          QStringLiteral("Ketone"), QStringLiteral("Bilirubin"), QStringLiteral("Urobilinogen"),
          QStringLiteral("Blood"), QStringLiteral("Nitrite"), QStringLiteral("Leukocytes"),
          QStringLiteral("PusCells"), QStringLiteral("RBC"), QStringLiteral("EpithelialCells"),
          QStringLiteral("Bacteria"), QStringLiteral("MucusThreads"), QStringLiteral("Amorphous"),
          QStringLiteral("Casts"), QStringLiteral("Crystals"), QStringLiteral("Others"),
          QStringLiteral("ResultRemarks")}},
        {QStringLiteral("WIDAL"),
         {QStringLiteral("TyphiO"), QStringLiteral("TyphiH"), QStringLiteral("ParatyphiAH"),
          QStringLiteral("ParatyphiBH"), QStringLiteral("ResultRemarks")}},
        {QStringLiteral("STONE"),
         {QStringLiteral("StoneCount"), QStringLiteral("StoneSize"), QStringLiteral("StoneWeight"),
          QStringLiteral("StoneColor"), QStringLiteral("StoneSurface"), QStringLiteral("StoneConsistency"),
          QStringLiteral("Calcium"), QStringLiteral("Oxalate"), QStringLiteral("Phosphate"),
          QStringLiteral("UricAcid"), QStringLiteral("Ammonium"), QStringLiteral("Magnesium"),
          QStringLiteral("Carbonate"), QStringLiteral("Cystine"), QStringLiteral("StoneInterpretation")}},
        {QStringLiteral("STOOL"),
         {QStringLiteral("Method"), QStringLiteral("Color"), QStringLiteral("Consistency"),
          QStringLiteral("HelminthOva"), QStringLiteral("ProtozoaCysts"), QStringLiteral("Trophozoites"),
          QStringLiteral("Larvae"), QStringLiteral("OccultBlood"), QStringLiteral("ResultRemarks")}},
        {QStringLiteral("PAPSMEAR"),
         {QStringLiteral("LMP"), QStringLiteral("ClinicalData"), QStringLiteral("SmearType"),
          QStringLiteral("Adequacy"), QStringLiteral("Categorization"), QStringLiteral("PapInterpretation"),
          QStringLiteral("Organisms"), QStringLiteral("OtherFindings"), QStringLiteral("Recommendation")}},
        {QStringLiteral("PREFORMATTED"), {}},
        {QStringLiteral("LUPUS"),
         {QStringLiteral("ScreenPatient"), QStringLiteral("ScreenControl"), QStringLiteral("ScreenRatio"),
          QStringLiteral("ConfirmPatient"), QStringLiteral("ConfirmControl"), QStringLiteral("ConfirmRatio"),
          QStringLiteral("NormalizedRatio"), QStringLiteral("LECells"), QStringLiteral("LupusInterpretation")}},
        {QStringLiteral("FECALYSIS"),
         {QStringLiteral("Color"), QStringLiteral("Consistency"), QStringLiteral("Mucus"),
          QStringLiteral("GrossBlood"), QStringLiteral("PusCells"), QStringLiteral("RBC"),
          QStringLiteral("FatGlobules"), QStringLiteral("YeastCells"), QStringLiteral("Bacteria"),
          QStringLiteral("UndigestedFood"), QStringLiteral("Parasites"), QStringLiteral("OccultBlood"),
          QStringLiteral("ResultRemarks")}},
        {QStringLiteral("SEMEN"),
         {QStringLiteral("CollectionDate"), QStringLiteral("Abstinence"), QStringLiteral("ExaminedTime"),
          QStringLiteral("Volume"), QStringLiteral("Appearance"), QStringLiteral("Liquefaction"),
          QStringLiteral("Viscosity"), QStringLiteral("pH"), QStringLiteral("Concentration"),
          QStringLiteral("TotalCount"), QStringLiteral("Progressive"), QStringLiteral("NonProgressive"),
          QStringLiteral("Immotile"), QStringLiteral("TotalMotility"), QStringLiteral("Morphology"),
          QStringLiteral("Vitality"), QStringLiteral("WBC"), QStringLiteral("RBC"),
          QStringLiteral("ResultRemarks")}},
    };
    return sheets;
}

const FormSheet *formSheet(const QString &key)
{
    for (const FormSheet &s : formSheets())
        if (s.key == key)
            return &s;
    return nullptr;
}

} // namespace

QStringList formSheetItems(const QString &sheet)
{
    const FormSheet *form = formSheet(sheet.trimmed().toUpper());
    return form ? form->items : QStringList();
}

namespace {

// The list sheets and the parts of the sheets that subreports print. A
// main sheet lists every line; a part only its own.
enum class ListKind { Main, Part };
struct ListSheet {
    QString key;
    ListKind kind;
};
const QList<ListSheet> &listSheets()
{
    static const QList<ListSheet> sheets = {
        {QStringLiteral("NORMALVALUES"), ListKind::Main},
        {QStringLiteral("CUTOFF"), ListKind::Main},
        {QStringLiteral("SHORTFORMREMARK"), ListKind::Main},
        {QStringLiteral("INTERPRETATION"), ListKind::Main},
        {QStringLiteral("SHORTFORM"), ListKind::Part},
        {QStringLiteral("NORMALVALUE"), ListKind::Part},
        {QStringLiteral("CONVERSIONFACTOR"), ListKind::Part},
        {QStringLiteral("SPECIFICCOLUMN1"), ListKind::Part},
        {QStringLiteral("SPECIFICCOLUMN2"), ListKind::Part},
        {QStringLiteral("NORMALRANGE"), ListKind::Part},
        {QStringLiteral("SI"), ListKind::Part},
        {QStringLiteral("CONVERSION"), ListKind::Part},
        {QStringLiteral("ANTIBIOTIC"), ListKind::Part},
    };
    return sheets;
}

const QStringList &headerColumns()
{
    static const QStringList columns = {
        QStringLiteral("RequestNum"),  QStringLiteral("HospNum"),        QStringLiteral("IdNum"),
        QStringLiteral("PatientName"), QStringLiteral("Age"),            QStringLiteral("Sex"),
        QStringLiteral("PatientType"), QStringLiteral("Room"),           QStringLiteral("Physician"),
        QStringLiteral("ChargeSlip"),  QStringLiteral("RequestDate"),    QStringLiteral("ResultDate"),
        QStringLiteral("Exam"),        QStringLiteral("Section"),        QStringLiteral("Specimen"),
        QStringLiteral("AccessionNum"), QStringLiteral("MedTech"),       QStringLiteral("MedTechLicense"),
        QStringLiteral("VerifiedBy"),  QStringLiteral("Pathologist"),    QStringLiteral("PathologistLicense"),
    };
    return columns;
}

const QStringList &lineColumns()
{
    static const QStringList columns = {
        QStringLiteral("Part"),          QStringLiteral("LineNo"),           QStringLiteral("Item"),
        QStringLiteral("Result"),        QStringLiteral("Flag"),             QStringLiteral("Unit"),
        QStringLiteral("NormalValues"),  QStringLiteral("SIResult"),         QStringLiteral("SIUnit"),
        QStringLiteral("SINormalValues"), QStringLiteral("ConversionFactor"), QStringLiteral("CutOff"),
        QStringLiteral("ColumnA"),       QStringLiteral("ColumnB"),          QStringLiteral("Remarks"),
        QStringLiteral("Interpretation"),
    };
    return columns;
}

QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// A number as a sheet prints a normal value: no needless decimals.
QString numberText(double v)
{
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString range(double low, double high) { return numberText(low) + QStringLiteral(" - ") + numberText(high); }

// One line's reference fields, as tbCoLabExam keeps them.
struct Line {
    QString item;
    QString cuUnit, siUnit;
    double maleMin = 0, maleMax = 0, femaleMin = 0, femaleMax = 0, factor = 0;
    QString descriptiveMin, descriptiveMax, cutOff, columnA, columnB, remarks;

    bool hasRanges() const { return maleMin != 0 || maleMax != 0 || femaleMin != 0 || femaleMax != 0; }
    bool hasSI() const
    {
        return factor > 0 && !siUnit.trimmed().isEmpty() && siUnit.trimmed() != cuUnit.trimmed();
    }
    // The normal values as printed: one range, or the male and the female
    // range when they differ; else the descriptive values.
    QString normalValues() const
    {
        if (hasRanges()) {
            const QString male = range(maleMin, maleMax);
            const QString female = range(femaleMin, femaleMax);
            return male == female ? male : QStringLiteral("M: %1   F: %2").arg(male, female);
        }
        const QString low = descriptiveMin.trimmed();
        const QString high = descriptiveMax.trimmed();
        if (low.isEmpty() || high.isEmpty() || low == high)
            return low.isEmpty() ? high : low;
        return QStringLiteral("M: %1   F: %2").arg(low, high);
    }
    QString siNormalValues() const
    {
        if (!hasSI() || !hasRanges())
            return {};
        const QString male = range(maleMin * factor, maleMax * factor);
        const QString female = range(femaleMin * factor, femaleMax * factor);
        return male == female ? male : QStringLiteral("M: %1   F: %2").arg(male, female);
    }
};

// The part of a pre-formatted sheet, and of the sheet with normal values,
// that prints a line: by the reference values the line carries.
bool partOf(const QString &part, const Line &l)
{
    if (part == QLatin1String("SI") || part == QLatin1String("CONVERSION"))
        return l.hasSI();
    if (part == QLatin1String("ANTIBIOTIC"))
        return false; // the antibiotics come with the results
    QString own;
    if (l.hasSI())
        own = QStringLiteral("CONVERSIONFACTOR");
    else if (l.hasRanges())
        own = QStringLiteral("NORMALRANGE");
    else if (!l.descriptiveMin.trimmed().isEmpty() || !l.descriptiveMax.trimmed().isEmpty())
        own = QStringLiteral("NORMALVALUE");
    else if (!l.columnB.trimmed().isEmpty())
        own = QStringLiteral("SPECIFICCOLUMN2");
    else if (!l.columnA.trimmed().isEmpty())
        own = QStringLiteral("SPECIFICCOLUMN1");
    else
        own = QStringLiteral("SHORTFORM");
    return own == part;
}

QVariantList lineRow(const QString &part, int lineNo, const Line *l, const results::SavedResult *saved = nullptr)
{
    QVariantList row{part};
    if (!l) {
        for (int i = 1; i < lineColumns().size(); ++i)
            row << nullText();
        return row;
    }
    const bool entered = saved && !saved->result.isEmpty();
    auto enteredOr = [&](const QString &text, const QString &own) {
        return saved && !text.trimmed().isEmpty() ? text : own;
    };
    row << lineNo << l->item << (entered ? QVariant(saved->result) : nullText())
        << (entered ? QVariant(saved->flag) : nullText()) << l->cuUnit << l->normalValues()
        << (entered && !saved->siResult.isEmpty() ? QVariant(saved->siResult) : nullText())
        << (l->hasSI() ? l->siUnit : QString()) << l->siNormalValues()
        << (l->factor > 0 ? numberText(l->factor) : QString()) << l->cutOff
        << enteredOr(saved ? saved->columnA : QString(), l->columnA)
        << enteredOr(saved ? saved->columnB : QString(), l->columnB) << l->remarks << nullText() /* Interpretation */;
    return row;
}

QString patientType(const QString &patientClass, const QString &idNum)
{
    if (patientClass == QLatin1String("I"))
        return QStringLiteral("IN-PATIENT");
    if (idNum.startsWith(QLatin1Char('E')))
        return QStringLiteral("EMERGENCY");
    if (patientClass == QLatin1String("O"))
        return QStringLiteral("OUT-PATIENT");
    return {};
}

QString sexText(const QString &sex)
{
    if (sex == QLatin1String("M"))
        return QStringLiteral("MALE");
    if (sex == QLatin1String("F"))
        return QStringLiteral("FEMALE");
    return sex;
}

QString given(const QString &name, const QString &recorded)
{
    return name.trimmed().isEmpty() ? recorded : name.trimmed();
}

struct Request {
    bool found = false;
    QVariantList header;
    qint64 examId = 0;
    QVariant key;          // tbLabMaster.RequestNum
    QString resultRemarks; // the remarks entered with the result
};

Request readRequest(db::ProcedureContext &ctx, const QString &requestNum, const QString &medTech,
                    const QString &pathologist)
{
    Request r;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    const QString key = requestNum.trimmed();
    db::Recordset rs;
    if (digits.match(key).hasMatch())
        rs = ctx.query(
            QStringLiteral(
                "SELECT l.RequestNum, l.HospNum, l.IdNum, l.PatientClass, l.RoomID, l.RefNum, l.RequestDate, "
                "l.ResultDate, l.AccessionNum, l.ExamID, "
                "COALESCE(%1, %2) AS PatientName, COALESCE(m.Sex, c.Sex) AS Sex, "
                "COALESCE(m.BirthDate, c.BirthDate) AS BirthDate, c.Age AS WalkInAge, "
                "COALESCE(NULLIF(l.DoctorName, ''), TRIM(d.Title || ' ' || d.FirstName || ' ' || d.LastName)) "
                "AS Physician, e.LabExam, s.LabSection, p.Specimen, mt.MedTech, mt.LicenseNo AS MedTechLicense, "
                "vb.MedTech AS VerifiedBy, TRIM(r.Title || ' ' || r.FirstName || ' ' || r.LastName) AS Reader, "
                "r.LicenseNo AS ReaderLicense, l.ResultRemarks "
                "FROM Laboratory..tbLabMaster l "
                "LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = l.HospNum "
                "LEFT JOIN Patient_Data..tbCashPatient c ON c.HospNum = l.HospNum "
                "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = l.DoctorID "
                "LEFT JOIN Build_File..tbCoLabExam e ON e.LabExamID = l.ExamID "
                "LEFT JOIN Build_File..tbCoLabSection s ON s.LabSectionID = e.SectionID "
                "LEFT JOIN Build_File..tbCoLabSpecimen p ON p.SpecimenID = l.SpecimenID "
                "LEFT JOIN Laboratory..tbLabMedTech mt ON mt.EmployeeID = l.ResultBy "
                "LEFT JOIN Laboratory..tbLabMedTech vb ON vb.EmployeeID = l.VerifiedBy "
                "LEFT JOIN Build_File..tbCoDoctor r ON r.DoctorID = COALESCE(NULLIF(l.ReaderID, ''), e.ProfID1) "
                "WHERE l.RequestNum = ?")
                .arg(patientNameSql(QStringLiteral("m")), patientNameSql(QStringLiteral("c"))),
            {key.toLongLong()});
    if (rs.isEmpty()) {
        for (int i = 0; i < headerColumns().size(); ++i)
            r.header << nullText();
        // Names given to sign print even on an empty form.
        r.header[headerColumns().indexOf(QStringLiteral("MedTech"))] = given(medTech, QString());
        r.header[headerColumns().indexOf(QStringLiteral("Pathologist"))] = given(pathologist, QString());
        return r;
    }
    r.found = true;
    r.examId = qint64(rs.number(QStringLiteral("ExamID")));
    r.key = rs.value(QStringLiteral("RequestNum"));
    r.resultRemarks = rs.text(QStringLiteral("ResultRemarks"));
    const QDate requested = dates::readDate(rs.text(QStringLiteral("RequestDate")));
    QVariant age = ageText(dates::readDate(rs.text(QStringLiteral("BirthDate"))), requested);
    if (age.toString().isEmpty())
        age = rs.text(QStringLiteral("WalkInAge"));
    const bool signedByOther = !medTech.trimmed().isEmpty();
    const bool readByOther = !pathologist.trimmed().isEmpty();
    r.header = {rs.text(QStringLiteral("RequestNum")),
                rs.text(QStringLiteral("HospNum")),
                rs.text(QStringLiteral("IdNum")),
                rs.text(QStringLiteral("PatientName")),
                age,
                sexText(rs.text(QStringLiteral("Sex"))),
                patientType(rs.text(QStringLiteral("PatientClass")), rs.text(QStringLiteral("IdNum"))),
                rs.text(QStringLiteral("RoomID")),
                rs.text(QStringLiteral("Physician")),
                rs.text(QStringLiteral("RefNum")),
                rs.value(QStringLiteral("RequestDate")),
                rs.value(QStringLiteral("ResultDate")),
                rs.text(QStringLiteral("LabExam")),
                rs.text(QStringLiteral("LabSection")),
                rs.text(QStringLiteral("Specimen")),
                rs.text(QStringLiteral("AccessionNum")),
                given(medTech, rs.text(QStringLiteral("MedTech"))),
                signedByOther ? QString() : rs.text(QStringLiteral("MedTechLicense")),
                rs.text(QStringLiteral("VerifiedBy")),
                given(pathologist, rs.text(QStringLiteral("Reader"))),
                readByOther ? QString() : rs.text(QStringLiteral("ReaderLicense"))};
    return r;
}

// The lines of a request: the members of a requested profile in their
// order, else the requested exam itself.
QList<Line> readLines(db::ProcedureContext &ctx, qint64 examId)
{
    const QString columns = QStringLiteral(
        "x.LabExam, x.cuUnit, x.siUnit, x.MaleMinValue, x.MaleMaxValue, x.FeMaleMinValue, x.FeMaleMaxValue, "
        "x.ConversionFactor, x.DescriptiveMinValue, x.DescriptiveMaxValue, x.DefaultValue, x.PromptData, "
        "x.PromptData2, x.Remarks");
    db::Recordset rs = ctx.query(QStringLiteral("SELECT %1 FROM Build_File..tbCoLabProfileDetail d "
                                                "JOIN Build_File..tbCoLabExam x ON x.LabExamID = d.ExamID "
                                                "WHERE d.ProfileID = ? ORDER BY d.Counter")
                                     .arg(columns),
                                 {examId});
    if (rs.isEmpty())
        rs = ctx.query(QStringLiteral("SELECT %1 FROM Build_File..tbCoLabExam x WHERE x.LabExamID = ?").arg(columns),
                       {examId});
    QList<Line> lines;
    for (int i = 0; i < rs.recordCount(); ++i) {
        Line l;
        l.item = rs.textAt(i, 0);
        l.cuUnit = rs.textAt(i, 1);
        l.siUnit = rs.textAt(i, 2);
        l.maleMin = db::nzNumber(rs.valueAt(i, 3));
        l.maleMax = db::nzNumber(rs.valueAt(i, 4));
        l.femaleMin = db::nzNumber(rs.valueAt(i, 5));
        l.femaleMax = db::nzNumber(rs.valueAt(i, 6));
        l.factor = db::nzNumber(rs.valueAt(i, 7));
        l.descriptiveMin = rs.textAt(i, 8);
        l.descriptiveMax = rs.textAt(i, 9);
        l.cutOff = rs.textAt(i, 10);
        l.columnA = rs.textAt(i, 11);
        l.columnB = rs.textAt(i, 12);
        l.remarks = rs.textAt(i, 13);
        lines << l;
    }
    return lines;
}

} // namespace

void registerResultSheets(db::ProcedureRegistry &r)
{
    r.add(QStringLiteral("Lab_Report_ResultSheet"),
          {QStringLiteral("RequestNum"), QStringLiteral("Sheet"), QStringLiteral("MedTech=''"),
           QStringLiteral("Pathologist=''"), QStringLiteral("Option=''")},
          db::Access::Reads, [](db::ProcedureContext &ctx) {
              const QString sheet = ctx.text(1).trimmed().toUpper();
              const QString option = ctx.text(4).trimmed();
              const Request request = readRequest(ctx, ctx.text(0), ctx.text(2), ctx.text(3));
              QStringList columns = headerColumns();

              if (const FormSheet *form = formSheet(sheet)) {
                  columns << form->items;
                  QVariantList row = request.header;
                  // What the result entry saved for each item of the form.
                  QHash<QString, QString> entered;
                  if (request.found)
                      for (const results::SavedResult &r : results::savedResults(ctx, request.key))
                          if (!r.item.isEmpty())
                              entered.insert(r.item, r.result);
                  for (const QString &item : form->items) {
                      if (item == QLatin1String("Amended"))
                          row << (option.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("AMENDED REPORT")
                                      : QString());
                      else if (!entered.value(item).isEmpty())
                          row << entered.value(item);
                      else if (item == QLatin1String("ResultRemarks") && !request.resultRemarks.isEmpty())
                          row << request.resultRemarks;
                      else
                          row << nullText();
                  }
                  return db::Recordset(columns, {row});
              }

              const ListSheet *list = nullptr;
              for (const ListSheet &l : listSheets())
                  if (l.key == sheet)
                      list = &l;
              if (!list)
                  throw db::DbError(QStringLiteral("There is no result sheet \"%1\".").arg(sheet));
              columns << lineColumns();
              QList<QVariantList> rows;
              if (request.found) {
                  // "0": only the lines that have a result.
                  const bool withBlank = option != QLatin1String("0");
                  const QMap<int, results::SavedResult> saved = results::savedResults(ctx, request.key);
                  int lineNo = 0;
                  for (const Line &l : readLines(ctx, request.examId)) {
                      ++lineNo;
                      if (list->kind == ListKind::Part && !partOf(sheet, l))
                          continue;
                      const auto entered = saved.find(lineNo);
                      const results::SavedResult *result = entered == saved.end() ? nullptr : &*entered;
                      if (!withBlank
                          && (!result
                              || (result->result.isEmpty() && result->columnA.trimmed().isEmpty()
                                  && result->columnB.trimmed().isEmpty())))
                          continue;
                      rows << request.header + lineRow(sheet, lineNo, &l, result);
                  }
              }
              if (rows.isEmpty() && (!request.found || list->kind == ListKind::Main))
                  rows << request.header + lineRow(sheet, 0, nullptr);
              return db::Recordset(columns, rows);
          });
}

} // namespace hospitaldb::procs::formats
