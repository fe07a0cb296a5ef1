/*
 * Fills a test database with patients, admissions and the master files they refer to, and works
 * modal search dialogs without a user. SearchFixture builds the database and packs its settings
 * and procedures into a configuration from which components can connect. answeringDialogs starts a
 * timer and then makes the blocking call; the timer hands the first dialog to the test's answer.
 * Inside that answer, look copies what the dialog shows and chooseRow picks a row, so the test can
 * compare the copies after the dialog has closed.
 */
#pragma once

// A small hospital for the search components, and a way to answer their
// dialogs from a test.

#include "hospitaldb/hospitaldb.h"
#include "platform/hospital/hospitalsystem.h"
#include "platform/hospital/searchdialog.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace testsupport {

// Expects the tables to exist and runs the inserts in list order, master files before the patients
// and admissions that use their codes. The rows include cases that searches must tell apart:
// entries switched off (doctor 1099, company 7004, section 9, specimen 23), codes that begin alike
// (exams 101 and 1010) and surnames shared by several people. Patient 100003 has no birth date and
// two admissions, one discharged and one open. One name holds letters outside ASCII, so this
// source must stay UTF-8. Tests may count on these rows, so a change here can alter their expected
// results.
inline void fillSearchFixture(db::Connection &c)
{
    const QStringList rows = {
        "INSERT INTO Build_File..tbCoAddress (ZipCode, Town, Province) VALUES "
        "('1003', 'STA. CRUZ (SOUTH), MANILA', 'METRO MANILA'), ('1004', 'MALATE, MANILA', 'METRO MANILA'), "
        "('1006', 'BINONDO, MANILA', 'METRO MANILA'), ('1100', 'QUEZON CITY', 'METRO MANILA'), "
        "('4400', 'NAGA CITY', 'CAMARINES SUR')",
        "INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization, Active) VALUES "
        "('1010', 'DELA CRUZ', 'JOSE', 'BAUTISTA', 'INTERNAL MEDICINE', 1), "
        "('1011', 'SANTIAGO', 'MARIA', 'CRUZ', 'PEDIATRICS', 1), "
        "('1012', 'SANTOS', 'ANA', 'LIM', 'SURGERY', 1), "
        "('1013', 'SANTOS', 'BENITO', 'GO', 'PATHOLOGY', 1), "
        "('1099', 'SANTOS', 'CARLOS', 'YU', 'SURGERY', 0)",
        "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, AccountType, Active) VALUES "
        "('1000', 'PERSONAL', 'P', 1), ('5001', 'METROCARE HEALTH SYSTEMS, INC.', 'H', 1), "
        "('7001', 'STUDY: DENGUE SEROPREVALENCE', 'V', 1), ('7004', 'STUDY: PRENATAL ANEMIA', 'V', 0)",
        "INSERT INTO Build_File..tbCoStation (StationID, Station) VALUES ('3F', '3RD FLOOR'), ('4F', '4TH FLOOR')",
        "INSERT INTO Build_File..tbCoRoomClass (RoomClassID, Description) VALUES ('A', 'SUITE'), ('E', 'WARD')",
        "INSERT INTO Build_File..tbCoRoom (RoomID, RoomDescription, RoomClassID, StationID) VALUES "
        "('303', 'SUITE 303', 'A', '3F'), ('409', 'WARD 409', 'E', '4F')",
        "INSERT INTO Build_File..tbCoLabDivision (DivisionCode, Division) VALUES ('CP', 'CLINICAL PATHOLOGY')",
        "INSERT INTO Build_File..tbCoLabSection (LabSectionID, LabSection, SectionHead, DivisionCode, Active) VALUES "
        "('1', 'HEMATOLOGY', 'A. GARCIA', 'CP', 1), ('2', 'CLINICAL CHEMISTRY', 'M. SANTOS', 'CP', 1), "
        "('H', 'HISTOPATHOLOGY', 'G. VILLANUEVA', 'CP', 1), ('9', 'TOXICOLOGY', '', 'CP', 0)",
        "INSERT INTO Build_File..tbCoLabExam (LabExamID, LabExam, SectionID, Status, Form, RateA, RateB, RateC, RateD, "
        "RateE, RateF, RateG) VALUES "
        "(101, 'COMPLETE BLOOD COUNT (CBC)', '1', 'A', '', 455, 420, 385, 350, 315, 420, 260), "
        "(102, 'PLATELET COUNT', '1', 'A', '', 235, 215, 200, 180, 160, 215, 135), "
        "(1010, 'CREATININE CLEARANCE', '2', 'A', '', 900, 850, 800, 750, 700, 850, 600), "
        "(111, 'LEE-WHITE CLOTTING TIME', '1', 'I', '', 195, 180, 165, 150, 135, 180, 110), "
        "(201, 'FASTING BLOOD SUGAR (FBS)', '2', 'A', '', 195, 180, 165, 150, 135, 180, 110), "
        "(205, 'CREATININE', '2', 'A', '', 235, 215, 200, 180, 160, 215, 135), "
        "(901, 'LIPID PROFILE', '2', 'A', 'C', 1105, 1020, 935, 850, 765, 1020, 640)",
        "INSERT INTO Build_File..tbCoLabSpecimen (SpecimenID, Specimen, Class, Active) VALUES "
        "(1, 'WHOLE BLOOD (EDTA)', 'A', 1), (2, 'SERUM', 'A', 1), (8, 'URINE (RANDOM)', 'A', 1), "
        "(23, 'PLASMA (SODIUM OXALATE)', 'A', 0)",
        "INSERT INTO Build_File..tbCoLabExamSpecimen (ExamID, SpecimenID) VALUES (101, 1), (201, 2), (201, 23), (205, 2)",
        "INSERT INTO Laboratory..tbLab_BuildFormFormats (FormCode, Description, FormType, ValueType, Active) VALUES "
        "(1, 'RESULT WITH NORMAL VALUES', 'P', '1', 1), (10, 'URINALYSIS', 'H', 'U', 1), "
        "(22, 'OLD HEMATOLOGY FORM', 'P', '9', 0)",
        "INSERT INTO Build_File..tbCoLabReagent (ReagentCode, Reagent, Active) VALUES "
        "(1, 'GLUCOSE OXIDASE REAGENT', 1), (2, 'HEXOKINASE GLUCOSE REAGENT', 1), (17, 'GLUCOSE REAGENT (OLD LOT)', 0)",
        "INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, "
        "BloodType, HouseStreet, Barangay, ZipCode, AccountNum, RegisteredDate) VALUES "
        "('100001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1968-03-14', '2', 'O+', '1456 MAGDALENA ST.', 'BRGY. 310', "
        "'1003', '1000', '2015-06-02 09:12:00'), "
        "('100002', 'SANTOS', 'MARIA', 'REYES', 'F', '1990-11-02', '', 'A+', '22 SCOUT RALLOS ST.', 'LAGING HANDA', "
        "'1100', '5001', '2018-01-20 14:30:00'), "
        "('100003', 'SANTOS', 'PEDRO', 'MACARAEG', 'M', NULL, '3', '', '908 ASUNCION ST.', 'BRGY. 271', '1006', "
        "NULL, '2010-09-11 08:05:00'), "
        "('100004', 'PEÑA', 'RODRIGO', 'IBAÑEZ', 'M', '1961-01-05', '5', 'B+', '12 ONGPIN ST.', 'BRGY. 293', '1006', "
        "'1000', '2012-02-14 10:00:00')",
        "INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, RoomClass, "
        "AttendingDoctor, AccountNum, OkeyLab) VALUES "
        "('1000001', '100001', '2025-11-28 21:15:00', NULL, NULL, '409', 'E', '1010', '1000', 1), "
        "('1000002', '100002', '2025-11-30 08:45:00', NULL, '2025-12-01 10:00:00', '303', 'A', '1011', '5001', 1), "
        "('1000003', '100003', '2024-05-03 10:00:00', '2024-05-09 15:30:00', '2024-05-09 14:00:00', '409', 'E', "
        "NULL, NULL, 1), "
        "('1000004', '100003', '2025-12-01 02:30:00', NULL, NULL, '409', 'E', '1012', NULL, 0), "
        "('1000005', '100004', '2025-12-02 11:10:00', NULL, NULL, '303', 'A', '1013', '1000', 1)",
    };
    for (const QString &sql : rows)
        c.execute(sql);
}

// A fresh hospital holding the fixture, and the configuration that the
// components get from the application.
class SearchFixture {
public:
    // The connection used for filling is local and is given up when the constructor ends. The
    // configuration carries only settings and procedures, so a component opens a connection of its
    // own.
    SearchFixture() : m_db(false)
    {
        auto c = m_db.open();
        fillSearchFixture(*c);
        hospital::HospitalSystemConfig config;
        config.connection = m_db.settings();
        config.procedures = hospitaldb::procedures();
        // Shared and const: components can hold on to it but cannot change it for each other. It
        // does not keep the database alive, which belongs to m_db and goes with the fixture.
        m_config = std::make_shared<const hospital::HospitalSystemConfig>(config);
    }
    db::ConnectionPtr open() const { return m_db.open(); }
    std::shared_ptr<const hospital::HospitalSystemConfig> config() const { return m_config; }
    // The reference is good only as long as the fixture lives.
    const TestDatabase &database() const { return m_db; }

private:
    TestDatabase m_db;
    std::shared_ptr<const hospital::HospitalSystemConfig> m_config;
};

// Runs call while answer handles the first search dialog that it shows, as
// a user would: from inside the dialog's own event loop. A dialog that the
// answer leaves open is cancelled, and so is any further dialog. Returns how
// many dialogs the call showed.
inline int answeringDialogs(const std::function<void(hospital::SearchDialog *)> &answer,
                            const std::function<void()> &call)
{
    int shown = 0;
    // Used only to recognise a dialog already dealt with; the pointers are compared and not
    // followed, as their dialogs may be gone.
    QList<QWidget *> seen;
    QTimer poll;
    // The call blocks in the dialog's event loop, and that same loop fires this timer, so no
    // second thread is needed.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        // The cast gives null for any other modal window, such as a message box; that is neither
        // counted nor closed here.
        auto *d = qobject_cast<hospital::SearchDialog *>(QApplication::activeModalWidget());
        // A dialog that is not visible yet is left for a later tick and is not counted.
        if (!d || !d->isVisible() || seen.contains(d))
            return;
        // Noted before answer runs: if the answer opens an event loop of its own, the timer can
        // fire again inside it and must not answer the same dialog twice.
        seen << d;
        // The count goes up even when answer is empty, and only the first dialog reaches it. With
        // two dialogs in a row, the second is just cancelled and the result is 2.
        if (++shown == 1 && answer)
            answer(d);
        // Without this a dialog left open would keep call from returning and the test would hang.
        // The dialog is still used here, so an answer may close it but must not delete it.
        if (d->isVisible())
            d->reject();
    });
    // Has to run before call, which returns only after its dialogs have closed.
    poll.start();
    call();
    poll.stop();
    return shown;
}

// What a dialog showed when it was answered.
struct DialogSeen {
    // Plain copies, with no pointer into the dialog.
    QString title;
    QString criteria;
    QString status;
    QStringList firstColumn; // the rows listed, by their first shown column
    bool selectEnabled = false;
};

// Must be called while the dialog exists, normally from inside an answer. It reads the rows the
// grid's model holds at that moment, in the model's order.
inline DialogSeen look(hospital::SearchDialog *d)
{
    DialogSeen s;
    s.title = d->windowTitle();
    s.criteria = d->txtCriteria->text();
    s.status = d->lblStatus->text();
    s.selectEnabled = d->cmdSelect->isEnabled();
    const QAbstractItemModel *m = d->grdList->model();
    for (int r = 0; r < m->rowCount(); ++r)
        s.firstColumn << m->index(r, 0).data().toString();
    return s;
}

// Chooses the listed row whose first shown column reads text.
inline bool chooseRow(hospital::SearchDialog *d, const QString &text)
{
    // The text must match in full, so "101" does not choose "1010"; of several equal rows the
    // first is taken. The row is selected before choose is called, and the result is whatever
    // choose returns.
    const QAbstractItemModel *m = d->grdList->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == text) {
            d->grdList->selectRow(r);
            return d->choose();
        }
    }
    // No row matched: nothing was selected and the dialog is still open, so answeringDialogs will
    // cancel it. A test should check the result to tell this from a choice.
    return false;
}

} // namespace testsupport
