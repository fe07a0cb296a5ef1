/*
 * Shows the properties of one laboratory exam and writes them back. Enter in the code box searches
 * and loads an exam, Edit opens the properties frame, and Save sends the fields as one positional
 * list to a stored procedure and then resets the screen; Add first asks for a right and proposes a
 * code. The loaded code and m_adding decide what a save does. A change of the code box drops both
 * unless its text equals the loaded code, so the order in which they are set matters. Leaving the
 * Medicare type with a bad value holds back the button click that caused it.
 */
#include "masterfiles/frmBuildLabExams.h"

#include "core/clsLoadExam.h"
#include "core/modLab.h"
#include "core/session.h"
#include "masterfiles/screenparts_p.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/hourglass.h"
#include "platform/ui/messages.h"
#include "platform/ui/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace masterfiles {

using namespace parts;

namespace {

const QString Title = QStringLiteral("Build File of Laboratory Exams");

// Loading and saving compare these texts literally, so a changed wording has to be changed there
// too.
const QStringList StatEntries = {QStringLiteral("Stat/Routine"), QStringLiteral("Routine"), QStringLiteral("Stat")};
const QStringList LabGroupEntries = {QStringLiteral("LRA"), QStringLiteral("BBK")};
// The first character is what a save stores and what loading matches, and medicareTypeValid
// accepts just these five. A new entry needs its character there as well.
const QStringList MedTypeEntries = {QStringLiteral("1 = Room and Board"), QStringLiteral("2 = Pharmacy"),
                                    QStringLiteral("3 = Others"), QStringLiteral("4 = Operating Room"),
                                    QStringLiteral("N = Non-medicare")};

// Some flags are sent as Y or N and others as 1 or 0; SaveExamProperties picks the form for each
// place in its list.
QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }
QString oneZero(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QGroupBox *frame(QWidget *parent, const QString &name, const QString &title, int x, int y, int w, int h)
{
    return placed(new QGroupBox(title, parent), name, x, y, w, h);
}

// The markup percentage as the save sends it: the number in plain decimal
// form, so that a stored 12.5 goes back as 12.5; it must be a number in the
// range of the stored whole numbers.
QString markupValue(const QString &text)
{
    // The result is dropped: the call is here for its check, while the text itself is converted
    // below so that a fraction survives.
    core::WholeNumber16(text, QStringLiteral("markup percentage"));
    const QString t = text.trimmed();
    // For example " 12.50 " is sent as 12.5 and an empty box as 0.
    return t.isEmpty() ? QStringLiteral("0") : QString::number(t.toDouble(), 'g', 15);
}

} // namespace

// Used for proposing a code and for saving, so that both work on the same key column.
const core::MasterFile frmBuildLabExams::Exams{QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID")};

frmBuildLabExams::frmBuildLabExams(QWidget *parent) : ui::Screen(parent, ui::WindowKind::Fixed)
{
    setWindowTitle(Title);
    setFixedSize(900, 648);

    lblHeader = {title(this, QStringLiteral("Laboratory Exams"), 10, 6, 880, 34, 18)};

    caption(this, QStringLiteral("Search"), 16, 53, 50, 20);
    txtExamID = textBox(this, QStringLiteral("txtExamID"), 70, 50, 90, 26);
    txtExam = textBox(this, QStringLiteral("txtExam"), 166, 50, 460, 26);
    lock(txtExam, true);

    fraProperties = frame(this, QStringLiteral("fraProperties"), QStringLiteral("Properties"), 10, 84, 880, 512);
    // The property fields have this frame as an ancestor, so enabling or disabling it opens or
    // closes them together.
    QWidget *p = fraProperties;

    // The left half: names, section, codes and lists, rates, fees, reader.
    caption(p, QStringLiteral("Exam Name :"), 10, 26, 102, 20);
    txtExamName = textBox(p, QStringLiteral("txtExamName"), 114, 24, 316, 24, 65);
    caption(p, QStringLiteral("Result Name :"), 10, 54, 102, 20);
    txtResultName = textBox(p, QStringLiteral("txtResultName"), 114, 52, 316, 24, 65);
    caption(p, QStringLiteral("Short Name :"), 10, 82, 102, 20);
    txtShortName = textBox(p, QStringLiteral("txtShortName"), 114, 80, 160, 24, 17);
    caption(p, QStringLiteral("Section :"), 10, 110, 102, 20);
    txtSectionId = textBox(p, QStringLiteral("txtSectionId"), 114, 108, 40, 24);
    txtSectionName = textBox(p, QStringLiteral("txtSectionName"), 158, 108, 272, 24);
    lock(txtSectionName, true);
    lblDivision = placed(new QLabel(QStringLiteral("Division"), p), QStringLiteral("lblDivision"), 114, 136, 316, 20);
    caption(p, QStringLiteral("ISO Form Code :"), 10, 162, 102, 20);
    txtISO = textBox(p, QStringLiteral("txtISO"), 114, 160, 160, 24);
    caption(p, QStringLiteral("Procedure Type :"), 10, 190, 102, 20);
    cboStat = comboBox(p, QStringLiteral("cboStat"), 114, 188, 160, 24);
    caption(p, QStringLiteral("Medicare Type :"), 10, 218, 102, 20);
    cboMedType = comboBox(p, QStringLiteral("cboMedType"), 114, 216, 200, 24);

    QGroupBox *rates = frame(p, QStringLiteral("fraRates"), QStringLiteral("Exam Rates"), 10, 250, 205, 182);
    QGroupBox *fees = frame(p, QStringLiteral("fraProfFee"), QStringLiteral("Professional Fee"), 225, 250, 205, 182);
    // Index i means the same letter here, in loading and in saving: 0 is A and 4 is E. The rows
    // are 30 apart, so E starts at 24 + 120 = 144 and ends at 168, inside the frame's 182.
    const QString letters = QStringLiteral("ABCDE");
    for (int i = 0; i < 5; ++i) {
        caption(rates, letters.at(i), 14, 26 + 30 * i, 16, 20);
        txtRate[i] = textBox(rates, QStringLiteral("txtRate") + letters.at(i), 34, 24 + 30 * i, 155, 24);
        txtRate[i]->setAlignment(Qt::AlignRight);
    }
    for (int i = 0; i < 5; ++i) {
        caption(fees, letters.at(i), 14, 26 + 30 * i, 16, 20);
        txtProfFee[i] = textBox(fees, QStringLiteral("txtProfFee") + letters.at(i), 34, 24 + 30 * i, 155, 24);
        txtProfFee[i]->setAlignment(Qt::AlignRight);
    }

    QGroupBox *reader = frame(p, QStringLiteral("fraReader"), QStringLiteral("Reader"), 10, 440, 420, 58);
    txtReaderId = textBox(reader, QStringLiteral("txtReaderId"), 10, 24, 70, 24);
    cmdSearchReader = placed(new QPushButton(QStringLiteral("..."), reader), QStringLiteral("cmdSearchReader"), 84, 24,
                             28, 24);
    // Enter in the code boxes starts lookups, so this button must not be an auto-default one that
    // could answer the same key.
    cmdSearchReader->setAutoDefault(false);
    txtReader = textBox(reader, QStringLiteral("txtReader"), 116, 24, 294, 24);
    lock(txtReader, true);

    // The right half: classification, exam type, flags, group, markup,
    // maximum quantity, supplemental report.
    QGroupBox *classes = frame(p, QStringLiteral("fraClass"), QStringLiteral("Classification"), 450, 18, 200, 110);
    // The save stores the first letter of the chosen caption: C, R or L. Rewording a caption can
    // therefore change the stored classification.
    const QStringList classNames = {QStringLiteral("Charging"), QStringLiteral("Result Entry"),
                                    QStringLiteral("Lab Charging Only")};
    const QStringList classTips = {
        QStringLiteral("Exam can be requested/charged by both Laboratory and  Nursing Stations."),
        QStringLiteral("Exam is used only for result entry. It can't be requested/charged both in Laboratory and Nursing "
                       "Stations. E.g. are Lymphocytes, Monocytes which are used by CBC Profile Exam for Result Entry "
                       "purposes only."),
        QStringLiteral("Exam can be charged only in Laboratory.  It cannot be requested/charged by Nursing Stations."),
    };
    for (int i = 0; i < 3; ++i) {
        optClass[i] = placed(new QRadioButton(classNames.at(i), classes), QStringLiteral("optClass_%1").arg(i), 12,
                             24 + 26 * i, 180, 22);
        optClass[i]->setToolTip(classTips.at(i));
    }

    QGroupBox *forms = frame(p, QStringLiteral("fraForm"), QStringLiteral("Exam Type"), 660, 18, 210, 136);
    const QStringList formNames = {QStringLiteral("Result Entry Profile"), QStringLiteral("Executive Package"),
                                   QStringLiteral("Charging Profile"), QStringLiteral("Single Exam")};
    // "Single Exam" heads the group, as the users read it.
    const int formOrder[] = {3, 0, 1, 2};
    for (int row = 0; row < 4; ++row) {
        const int i = formOrder[row];
        optForm[i] = placed(new QRadioButton(formNames.at(i), forms), QStringLiteral("optForm_%1").arg(i), 12,
                            24 + 26 * row, 190, 22);
    }

    chkActive = checkBox(p, QStringLiteral("chkActive"), QStringLiteral("Active"), 452, 136, 190);
    chkFixRate = checkBox(p, QStringLiteral("chkFixRate"), QStringLiteral("Fixed Rate"), 452, 160, 190);
    chkCommon = checkBox(p, QStringLiteral("chkCommon"), QStringLiteral("Common"), 452, 184, 190);
    chkConfidential = checkBox(p, QStringLiteral("chkConfidential"), QStringLiteral("Confidential Result"), 452, 208, 190);
    chkOpenQty = checkBox(p, QStringLiteral("chkOpenQty"), QStringLiteral("Open Quantity"), 662, 160, 208);
    chkOpenPF = checkBox(p, QStringLiteral("chkOpenPF"), QStringLiteral("Open Professional Fee"), 662, 184, 208);
    chkWithPF = checkBox(p, QStringLiteral("chkWithPF"), QStringLiteral("With Professional Fee"), 662, 208, 208);
    chkWithReagent = checkBox(p, QStringLiteral("chkWithReagent"), QStringLiteral("With Reagent Other Normal Values"),
                              452, 232, 418);
    // Kept on the screen, never shown: the save writes back what the exam had.
    chkAutoMarkUp = checkBox(p, QStringLiteral("chkAutoMarkUp"), QStringLiteral("Automatic Price Mark Up"), 0, 0, 10);
    chkHolidayMarkup = checkBox(p, QStringLiteral("chkHolidayMarkup"), QStringLiteral("Holiday Markup"), 0, 0, 10);
    chkDetail = checkBox(p, QStringLiteral("chkDetail"), QStringLiteral("Breakdown In Detailed Summary Report"), 0, 0, 10);
    for (QCheckBox *hidden : {chkAutoMarkUp, chkHolidayMarkup, chkDetail})
        hidden->hide();

    QGroupBox *group = frame(p, QStringLiteral("fraLabGroup"), QStringLiteral("Laboratory Group"), 450, 262, 200, 58);
    cboLabGroup = comboBox(group, QStringLiteral("cboLabGroup"), 10, 24, 180, 24);
    QGroupBox *markup =
        frame(p, QStringLiteral("fraMarkup"), QStringLiteral("Stat Fee Markup Percentage"), 660, 262, 210, 58);
    txtMarkupPercentage = textBox(markup, QStringLiteral("txtMarkupPercentage"), 10, 24, 80, 24);
    txtMarkupPercentage->setAlignment(Qt::AlignRight);
    caption(markup, QStringLiteral("%"), 96, 26, 20, 20);

    fraMaxQty = frame(p, QStringLiteral("fraMaxQty"), QStringLiteral("Maximum Qty"), 450, 328, 420, 58);
    txtMaxQty = textBox(fraMaxQty, QStringLiteral("txtMaxQty"), 10, 24, 80, 24);
    txtMaxQty->setAlignment(Qt::AlignRight);
    caption(fraMaxQty, QStringLiteral("(For Result Entry) "), 96, 26, 130, 20);
    // Being inside fraMaxQty, this box can be changed only while Open Quantity is on; its state is
    // saved in either case.
    chkIsProcedure = checkBox(fraMaxQty, QStringLiteral("chkIsProcedure"), QStringLiteral("Procedure"), 250, 25, 150);

    caption(p, QStringLiteral("Supplemental Report"), 452, 398, 200, 20);
    txtSupplementalID = textBox(p, QStringLiteral("txtSupplementalID"), 450, 420, 70, 24);
    txtSupplemental = textBox(p, QStringLiteral("txtSupplemental"), 524, 420, 346, 24);
    lock(txtSupplemental, true);

    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add New Exam"), 10, 606, 160);
    cmdEdit = button(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Properties"), 180, 606, 160);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save Changes"), 350, 606, 160);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 600, 606, 140);
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit Window"), 750, 606, 140);

    // The keyboard walks the screen as it reads: code, properties, buttons.
    QWidget *order[] = {txtExamID,      txtExam,        txtExamName,     txtResultName,    txtShortName,
                        txtSectionId,   txtISO,         cboStat,         cboMedType,       txtRate[0],
                        txtRate[1],     txtRate[2],     txtRate[3],      txtRate[4],       txtProfFee[0],
                        txtProfFee[1],  txtProfFee[2],  txtProfFee[3],   txtProfFee[4],    txtReaderId,
                        cmdSearchReader, optClass[0],   optClass[1],     optClass[2],      optForm[3],
                        optForm[0],     optForm[1],     optForm[2],      chkActive,        chkFixRate,
                        chkCommon,      chkConfidential, chkOpenQty,     chkOpenPF,        chkWithPF,
                        chkWithReagent, cboLabGroup,    txtMarkupPercentage, txtMaxQty,    chkIsProcedure,
                        txtSupplementalID, cmdAdd,      cmdEdit,         cmdSave,          cmdCancel,
                        cmdExit};
    // setTabOrder links one pair at a time, so the pairs have to be chained from front to back. A
    // new field belongs in the array at the place where it is read.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // These three show what a lookup found and are not typed into, so the keyboard passes them by.
    for (QLineEdit *shown : {txtSectionName, txtReader, txtSupplemental})
        shown->setFocusPolicy(Qt::NoFocus);

    ui::typing(txtExamID).selectAllOnFocus().onEnter([this] { ShowExamProperties(txtExamID->text()); });
    ui::typing(txtSectionId).onEnter([this] { txtSectionId_Enter(); });
    ui::typing(txtReaderId).onEnter([this] { LookUpReader(txtReaderId->text()); });
    ui::typing(txtSupplementalID).selectAllOnFocus().onEnter([this] {
        LookUpSupplementalExam(txtSupplementalID->text());
    });
    // Filters typed keys only. A loaded 12.5 is put in by setText and keeps its fraction, although
    // the point cannot be typed.
    ui::typing(txtMarkupPercentage).onKeyPress([](int &KeyAscii) {
        if (KeyAscii != ui::keys::Backspace && (KeyAscii < '0' || KeyAscii > '9'))
            KeyAscii = 0;
    });

    connect(txtExamID, &QLineEdit::textChanged, this, &frmBuildLabExams::txtExamID_Change);
    connect(chkOpenQty, &QCheckBox::toggled, fraMaxQty, &QWidget::setEnabled);
    connect(cmdSearchReader, &QPushButton::clicked, this, [this] {
        if (!refusedJustNow())
            LookUpReader(txtReaderId->text());
    });
    connect(cmdEdit, &QPushButton::clicked, this, &frmBuildLabExams::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmBuildLabExams::cmdSave_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBuildLabExams::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBuildLabExams::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmBuildLabExams::cmdExit_Click);
    // The signal covers the whole application, so the slot has to sort out moves that do not
    // concern this screen.
    connect(qApp, &QApplication::focusChanged, this, &frmBuildLabExams::focusChanged);
    setCancelButton(cmdExit);

    // toggled is sent only on a change, so the frame's starting state has to be matched to the
    // unchecked box by hand.
    fraMaxQty->setEnabled(false);
    resetScreen();
}

void frmBuildLabExams::Form_Load()
{
    core::MakeShadowHeader(this);
    resetScreen();
}

// Leaves the code box, the state members and the buttons alone, which is why txtExamID_Change can
// call it while the user is still typing a code.
void frmBuildLabExams::ClearExamScreen()
{
    for (QLineEdit *box : {txtExamName, txtResultName, txtSectionId, txtSectionName, txtShortName, txtISO, txtReaderId,
                           txtReader, txtSupplementalID, txtSupplemental, txtMarkupPercentage, txtMaxQty, txtExam})
        box->clear();
    for (QLineEdit *box : txtRate)
        box->clear();
    for (QLineEdit *box : txtProfFee)
        box->clear();
    // Qt does not let the checked button of an exclusive group be unchecked with
    // setChecked(false), so the group goes through a helper.
    deselect({optClass[0], optClass[1], optClass[2]});
    deselect({optForm[0], optForm[1], optForm[2], optForm[3]});
    for (QCheckBox *box : {chkActive, chkFixRate, chkCommon, chkConfidential, chkOpenQty, chkOpenPF, chkWithPF,
                           chkWithReagent, chkAutoMarkUp, chkHolidayMarkup, chkDetail, chkIsProcedure})
        box->setChecked(false);
    refill(cboStat, StatEntries);
    refill(cboLabGroup, LabGroupEntries);
    refill(cboMedType, MedTypeEntries);
}

void frmBuildLabExams::SetButtonStates(bool saveEnabled, bool editEnabled, bool addEnabled)
{
    cmdSave->setEnabled(saveEnabled);
    cmdEdit->setEnabled(editEnabled);
    cmdAdd->setEnabled(addEnabled);
}

// A new name is held to 65 characters, like the exam name box. Otherwise the limit goes back to
// QLineEdit's default, because a lower one would cut off a longer stored name.
void frmBuildLabExams::setExamBoxEditable(bool editable)
{
    lock(txtExam, !editable);
    txtExam->setMaxLength(editable ? 65 : 32767);
}

void frmBuildLabExams::resetScreen()
{
    {
        // The code box empties without taking the state with it.
        const QSignalBlocker quiet(txtExamID);
        txtExamID->clear();
    }
    ClearExamScreen();
    fraProperties->setEnabled(false);
    m_loadedExamId.clear();
    m_adding = false;
    // A refusal left over from before would swallow the first click after the reset.
    m_medTypeRefused = false;
    setExamBoxEditable(false);
    SetButtonStates(false, false, true);
    // The constructor comes through here before the screen is shown, when there is no focus to
    // give.
    if (txtExamID->isVisible())
        txtExamID->setFocus();
}

// Any change empties the properties, so that one exam's values never stand under another's code.
// The loaded code and m_adding survive only when the new text equals m_loadedExamId, which is how
// ShowExamProperties can set the box without losing its state.
void frmBuildLabExams::txtExamID_Change()
{
    ClearExamScreen();
    if (txtExamID->text() != m_loadedExamId) {
        m_loadedExamId.clear();
        m_adding = false;
        setExamBoxEditable(false);
        cmdSave->setEnabled(false);
        cmdEdit->setEnabled(false);
    }
}

// Database errors pass to the caller. Setting the code runs txtExamID_Change, which locks the name
// box again, so the box is opened for typing only afterwards.
void frmBuildLabExams::NextExamCode()
{
    const QString code = core::ProposeMasterCode(Exams);
    txtExamID->setText(code);
    if (txtExam->isVisible()) {
        setExamBoxEditable(true);
        txtExam->setFocus();
    }
}

// Works in two steps: the search settles which exam is meant, then the loader reads it by its
// code. Until both have succeeded the screen keeps what it showed.
void frmBuildLabExams::ShowExamProperties(const QString &code)
{
    const hospital::CodeRecord found = core::SearchLabCode(1, code, QStringLiteral("C"));
    // The search reports through this shared flag, so it is read before another search can
    // overwrite it.
    if (!core::LabCodeFound)
        return;
    core::LabCodeRecord = found;
    const QString id = found.text(QStringLiteral("LabExamID"));
    core::clsLoadExam &exam = core::ExamLoader();
    try {
        ui::Hourglass wait;
        exam.LoadExam(id);
    } catch (const db::DbError &e) {
        ui::showDbError(e, QStringLiteral("Unable to read the exam: "), Title);
        return;
    }
    if (!exam.Found()) {
        // Listed by the search, gone from the master file since.
        ui::inform(QStringLiteral("No Record Found!"), QStringLiteral("Message"));
        return;
    }

    // Set before the code box, whose change handler compares its text with this and would
    // otherwise drop the state.
    m_loadedExamId = id;
    m_adding = false;
    // QLineEdit sends no change signal for an equal text, so loading the same exam again has to
    // clear the fields here. In the other case the handler does it.
    if (txtExamID->text() == id)
        ClearExamScreen();
    else
        txtExamID->setText(id);
    setExamBoxEditable(false);
    txtExam->setText(found.text(QStringLiteral("LabExam")));

    txtExamName->setText(exam.Exam());
    txtResultName->setText(exam.ResultName());
    txtSectionId->setText(exam.SectionID());
    txtSectionName->setText(exam.Section());
    txtShortName->setText(exam.ShortName());
    lblDivision->setText(exam.DivisionCode() + QStringLiteral("-") + exam.Division());
    const QString stat = exam.ProcedureType();
    // The reverse of the mapping in SaveExamProperties: Y is Stat, N is Routine, and anything
    // else, an empty value included, is both.
    cboStat->setCurrentText(stat == QLatin1String("Y")   ? QStringLiteral("Stat")
                            : stat == QLatin1String("N") ? QStringLiteral("Routine")
                                                         : QStringLiteral("Stat/Routine"));
    const core::Money rates[] = {exam.RateA(), exam.RateB(), exam.RateC(), exam.RateD(), exam.RateE()};
    for (int i = 0; i < 5; ++i)
        txtRate[i]->setText(rates[i].toString());
    chkActive->setChecked(exam.Status() != QLatin1String("I"));
    chkFixRate->setChecked(exam.FixRate());
    chkOpenQty->setChecked(exam.OpenQuantity());
    chkOpenPF->setChecked(exam.OpenProfFee());
    chkAutoMarkUp->setChecked(exam.AutoMarkUp());
    chkIsProcedure->setChecked(exam.IsProcedure());
    chkHolidayMarkup->setChecked(exam.HolidayMarkup());
    chkWithReagent->setChecked(exam.WithReagent());
    chkDetail->setChecked(exam.Detail());
    chkWithPF->setChecked(exam.WithPF());
    const QString classification = exam.Classification();
    // R selects index 1, L index 2 and everything else Charging, so a classification stored empty
    // goes back as C.
    optClass[classification == QLatin1String("R") ? 1 : classification == QLatin1String("L") ? 2 : 0]->setChecked(true);
    const QString form = exam.Form();
    optForm[form == QLatin1String("P")   ? 0
            : form == QLatin1String("K") ? 1
            : form == QLatin1String("C") ? 2
                                         : 3]
        ->setChecked(true);
    const QString fees[] = {exam.ProfFeeA(), exam.ProfFeeB(), exam.ProfFeeC(), exam.ProfFeeD(), exam.ProfFeeE()};
    for (int i = 0; i < 5; ++i)
        txtProfFee[i]->setText(fees[i]);
    txtReaderId->setText(exam.ProfID1());
    txtISO->setText(exam.ISOFormCode());
    chkCommon->setChecked(exam.Common());
    chkConfidential->setChecked(exam.Confidential());
    // The first entry that starts with the type; a type that none starts
    // with stays shown as it is stored, so that a save keeps it.
    const QString medType = exam.MedicareType();
    QString medText = medType;
    for (const QString &entry : MedTypeEntries) {
        // Only the first letter counts, in either case: a stored "n" shows as "N = Non-medicare",
        // while an "X" matches nothing and is shown as it is.
        if (!medType.isEmpty() && entry.left(1).toUpper() == medType.left(1).toUpper()) {
            medText = entry;
            break;
        }
    }
    cboMedType->setCurrentText(medText);
    cboLabGroup->setCurrentText(exam.LabGroup());

    // The exam supplies the reader's code here; the name beside it comes from the lookup.
    if (!txtReaderId->text().isEmpty())
        LookUpReader(txtReaderId->text());

    txtSupplementalID->setText(exam.SupExamID());
    txtSupplemental->setText(exam.SupExam());
    txtMarkupPercentage->setText(QString::number(exam.MarkupPercentage(), 'g', 15));
    txtMaxQty->setText(exam.MaxQty());
    // Comes last, once the fields of the exam have been filled.
    cmdEdit->setEnabled(true);
}

// Returns true only after the write, with m_loadedExamId set to the code given. On false the
// fields and the adding state stay as they were, so Save can be pressed again.
bool frmBuildLabExams::SaveExamProperties()
{
    const bool adding = m_adding;
    // A new exam is found by its name: it takes the one typed beside its code.
    if (adding && txtExam->text().trimmed().isEmpty()) {
        ui::warn(QStringLiteral("Please type the name of the new exam beside its code."), QStringLiteral("Invalid Entry"));
        txtExam->setFocus();
        return false;
    }
    const QString fixRate = yesNo(chkFixRate->isChecked());
    const QString status = chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
    const QString common = yesNo(chkCommon->isChecked());
    // Stays empty while no option is chosen, as on a cleared screen.
    QString classification;
    for (QRadioButton *option : optClass)
        if (option->isChecked())
            classification = option->text().left(1).toUpper();
    const QString confidential = yesNo(chkConfidential->isChecked());
    const QString autoMarkUp = yesNo(chkAutoMarkUp->isChecked());
    const QString stat = cboStat->currentText().trimmed();
    // "Stat/Routine" becomes an empty text, which loading turns back into the same entry.
    const QString procedureType = stat == QLatin1String("Routine") ? QStringLiteral("N")
                                  : stat == QLatin1String("Stat")  ? QStringLiteral("Y")
                                                                   : QString();
    // Single Exam has no letter of its own: it is saved as an empty text, just like no choice at
    // all, and loading shows that as Single Exam.
    QString form;
    if (optForm[0]->isChecked())
        form = QStringLiteral("P");
    else if (optForm[1]->isChecked())
        form = QStringLiteral("K");
    else if (optForm[2]->isChecked())
        form = QStringLiteral("C");

    core::MasterSaveResult result;
    try {
        ui::Hourglass wait;
        // Both numbers are converted before the master save starts, so nothing has been written
        // when one of them is refused.
        const QString markup = markupValue(txtMarkupPercentage->text());
        const QString maxQty = QString::number(core::WholeNumber16(txtMaxQty->text(), QStringLiteral("maximum quantity")));
        // The procedure takes its values by position, so this order must not change. Counting from
        // 0, the code is 0, the rates are 4 to 8 and the fees 9 to 13. The name comes from the box
        // beside the code for a new exam and from the properties for an edited one.
        QVariantList values{QString(), adding ? txtExam->text() : txtExamName->text(), txtShortName->text(),
                            txtSectionId->text()};
        for (QLineEdit *box : txtRate)
            values << box->text();
        for (QLineEdit *box : txtProfFee)
            values << box->text();
        values << fixRate << status << cboMedType->currentText().left(1).toUpper() << common << classification
               << confidential << txtISO->text() << procedureType << oneZero(chkOpenQty->isChecked())
               << oneZero(chkOpenPF->isChecked()) << oneZero(chkIsProcedure->isChecked()) << autoMarkUp << form
               << txtReaderId->text().trimmed() << cboLabGroup->currentText().trimmed()
               << oneZero(chkHolidayMarkup->isChecked()) << oneZero(chkWithPF->isChecked())
               << txtSupplementalID->text().trimmed() << txtResultName->text() << oneZero(chkWithReagent->isChecked())
               << oneZero(chkDetail->isChecked()) << markup << maxQty << core::session().CurrentUser->EmployeeCode();
        // The loaded code is passed twice because the screen offers no way to rename it. For a new
        // exam the final code is known only inside the callback, which puts it into the first
        // place before the call.
        result = core::SaveMasterRecord(Exams, adding ? core::SaveAs::NewNumbered : core::SaveAs::Edit, m_loadedExamId,
                                        m_loadedExamId, [&values](const QString &code) {
                                            values[0] = code;
                                            core::labConnection().call(QStringLiteral("Lab_BF_Save_ExamProperties"),
                                                                       values);
                                        });
    } catch (const db::DbError &e) {
        saveError(e.providerText());
        return false;
    }
    // A code that is taken comes back as a result and not as an exception, so it needs a check of
    // its own.
    if (!result.saved) {
        saveError(QStringLiteral("The exam code %1 is already taken.").arg(result.code));
        return false;
    }
    // A new exam may have been given another code than the one proposed; the callers put this one
    // into the code box.
    m_loadedExamId = result.code;
    return true;
}

void frmBuildLabExams::saveError(const QString &description)
{
    saveErrorBox(description);
}

// On success the typed text is replaced by the doctor's own code and the focus moves on. Without a
// hit both boxes keep their text.
void frmBuildLabExams::LookUpReader(const QString &code)
{
    const auto &lookup = core::session().CodeLookup;
    // The lookup belongs to the session and not to this screen, so the mode is set before the
    // search.
    lookup->setSearchMode(true);
    if (lookup->SearchListing(code, hospital::ICodeSearch::Doctors)) {
        const hospital::DoctorEntry doctor = lookup->DoctorRecord();
        txtReader->setText(QStringLiteral("DR. ") + doctor.FirstName + QStringLiteral(" ") + doctor.LastName);
        txtReaderId->setText(doctor.ResultCode);
        focusNextChild();
    } else if (lookup->Cancelled()) {
        ui::warn(QStringLiteral("Invalid Doctor!"), QStringLiteral("Invalid Code"));
    }
}

// Searches with an empty text and not with what was typed. Both section boxes are filled from the
// entry chosen, so that code and name agree; without a choice they stay unchanged.
void frmBuildLabExams::txtSectionId_Enter()
{
    const auto &lookup = core::session().CodeLookup;
    lookup->setSearchMode(true);
    if (!lookup->SearchListing(QString(), hospital::ICodeSearch::LaboratorySections))
        return;
    const hospital::LabSectionEntry section = lookup->LABSectionRecord();
    txtSectionId->setText(section.ResultCode);
    txtSectionName->setText(section.LabSection);
}

// The same search as for the main exam, but core::LabCodeRecord and the loaded code are left
// alone: only the two supplemental boxes change.
void frmBuildLabExams::LookUpSupplementalExam(const QString &code)
{
    const hospital::CodeRecord found = core::SearchLabCode(1, code, QStringLiteral("C"));
    if (!core::LabCodeFound)
        return;
    txtSupplementalID->setText(found.text(QStringLiteral("LabExamID")));
    txtSupplemental->setText(found.text(QStringLiteral("LabExam")));
}

void frmBuildLabExams::cmdEdit_Click()
{
    if (refusedJustNow())
        return;
    // The frame has to be enabled before the focus is set, since a field in a disabled frame
    // cannot take it. Add is switched off, so an edit cannot turn into a new exam halfway.
    fraProperties->setEnabled(true);
    SetButtonStates(true, false, false);
    txtExamName->setFocus();
}

void frmBuildLabExams::cmdSave_Click()
{
    if (refusedJustNow())
        return;
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to save?"), QStringLiteral("Save Changes")))
        return;
    // Copied now, like the code below, because cmdCancel_Click resets both members.
    const bool added = m_adding;
    if (!SaveExamProperties())
        return;
    const QString code = m_loadedExamId;
    ui::inform(QStringLiteral("Changes successfully saved!"), QStringLiteral("Saving Successful"));
    cmdCancel_Click();
    // Runs txtExamID_Change, which leaves the fields empty; Enter in the box then loads the new
    // exam.
    if (added)
        txtExamID->setText(code); // the code the new exam was given
}

void frmBuildLabExams::cmdAdd_Click()
{
    if (refusedJustNow())
        return;
    // Every prompt of the session shares the component: say each time which
    // department, right and title this one asks for.
    const auto &prompt = core::session().UserRightsPrompt;
    prompt->setPasswordDeptCode(QStringLiteral("3"));
    prompt->setPasswordRightCode(QStringLiteral("1"));
    prompt->setPasswordtitle(QStringLiteral("Administrator Access"));
    prompt->ShowMain();
    // The right is checked before a code is proposed, so a refusal leaves the screen as it was.
    if (!prompt->Valid()) {
        ui::inform(QStringLiteral("Access denied!"), QStringLiteral("Unauthorized user"));
        return;
    }
    try {
        NextExamCode();
    } catch (const db::DbError &e) {
        saveError(e.providerText());
        return;
    }
    // Has to follow NextExamCode: changing the code box clears the loaded code and m_adding. From
    // here on the two match the box.
    m_loadedExamId = txtExamID->text();
    m_adding = true;
    SetButtonStates(true, false, false);
    // A No, or a save that fails below, leaves the proposed code, m_adding and an enabled Save in
    // place, so cmdSave_Click can finish the new exam.
    if (!ui::askYesNo(QStringLiteral("Are you sure you want to add new exam?"), QStringLiteral("Save Changes")))
        return;
    if (!SaveExamProperties())
        return;
    const QString code = m_loadedExamId;
    ui::inform(QStringLiteral("New exam successfully added!"), QStringLiteral("Saving Successful"));
    cmdCancel_Click();
    txtExamID->setText(code); // the code the new exam was given
}

// Also the last step of a successful save or add, which therefore have to keep the code they still
// need.
void frmBuildLabExams::cmdCancel_Click()
{
    txtExamID->clear();
    resetScreen();
}

void frmBuildLabExams::cmdExit_Click() { close(); }

// Looks at the first character in either case, so "3 = Others" and "n" both pass. The empty text
// needs its own test, because contains() is true for an empty string.
bool frmBuildLabExams::medicareTypeValid() const
{
    const QString first = cboMedType->currentText().left(1).toUpper();
    return !first.isEmpty() && QStringLiteral("1234N").contains(first);
}

// Reads and clears the flag in one step, so one refusal holds back one click. Pressing a button
// can move the focus first, which runs the Medicare check before the click arrives.
bool frmBuildLabExams::refusedJustNow() { return std::exchange(m_medTypeRefused, false); }

// Qt reports the move after it has happened, so a refusal cannot prevent it and puts the focus
// back instead.
void frmBuildLabExams::focusChanged(QWidget *from, QWidget *to)
{
    // The keyboard may be in a child of the combo box, such as its edit line, which still counts
    // as being inside it.
    const auto inMedType = [this](QWidget *w) { return w && (w == cboMedType || cboMedType->isAncestorOf(w)); };
    if (m_checkingMedType || !inMedType(from) || inMedType(to))
        return;
    // A message box, a list or another program taking the keyboard is no
    // move within the screen; Cancel and Exit Window ask for no check.
    if (!to || to->window() != this || to == cmdCancel || to == cmdExit)
        return;
    if (medicareTypeValid()) {
        // Leaving with Tab sets the flag without a click to use it up. Without this line the next
        // button press after a corrected entry would be ignored.
        m_medTypeRefused = false;
        return;
    }
    m_medTypeRefused = true;
    // The message box and the setFocus below move the focus themselves; the flag keeps those moves
    // from starting another check, so it is taken back only after both.
    m_checkingMedType = true;
    ui::messages().show({QStringLiteral("Medicare type is not valid."), QStringLiteral("Notification"), ui::Icon::None,
                         ui::Buttons::Ok, ui::Answer::Ok});
    cboMedType->setFocus();
    m_checkingMedType = false;
}

} // namespace masterfiles
