#include "core/frmSplash.h"
#include "core/session.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/hospital/codesearch.h"
#include "platform/hospital/labexams.h"
#include "platform/hospital/patientsearch.h"
#include "tests/platform/hospital/searchfixture.h"
#include "tests/support/doubles.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

using namespace testsupport;

namespace {

// The components of this build, with a scripted login in front of them.
class RealComponentsScriptedLogin : public hospital::HospitalComponents {
public:
    RealComponentsScriptedLogin(hospital::HospitalSystemConfig config, LoginScript login)
        : HospitalComponents(std::move(config)), m_login(std::move(login))
    {
        hospital::setComponentFactory(this);
    }
    ~RealComponentsScriptedLogin() override { hospital::setComponentFactory(nullptr); }
    std::shared_ptr<hospital::ICurrentUser> createCurrentUser() override
    {
        return std::make_shared<FakeCurrentUser>(m_login);
    }

private:
    LoginScript m_login;
};

} // namespace

// Start-up creates the real search components and hands each what it needs:
// the code lists the login's connection, the patient master its connection
// string; the laboratory code search nothing.
class tst_ComponentStartup : public QObject {
    Q_OBJECT

private slots:
    void startUpHandsEachComponentItsConnection()
    {
        core::resetSession();
        SearchFixture fixture;
        ScriptedScreens screens;
        ScriptedMessages messages;
        auto c = fixture.open();
        c->execute(QStringLiteral("INSERT INTO Patient_Data..tbHospitalInfo (HospitalID, Company, mtsservername) "
                                  "VALUES (1, 'OUR LADY OF MERCY GENERAL HOSPITAL', 'MTS01')"));
        LoginScript login;
        login.connection = fixture.open();
        RealComponentsScriptedLogin components(*fixture.config(), login);
        core::frmSplash splash;
        splash.Form_Load();
        QVERIFY(splash.handedOver());

        core::Session &s = core::session();
        auto *codes = dynamic_cast<CodeSearchForm::clsCodeSearch *>(s.CodeLookup.get());
        QVERIFY(codes);
        QVERIFY(codes->initialised());
        QVERIFY(codes->SearchMode());
        QCOMPARE(codes->MTS_Server(), QStringLiteral("MTS01"));
        QCOMPARE(codes->CompanyName(), QStringLiteral("OUR LADY OF MERCY GENERAL HOSPITAL"));
        QVERIFY(codes->Connection() == s.LabConnection);
        QVERIFY(codes->SearchListing(QStringLiteral("1012"), hospital::ICodeSearch::Doctors));
        QCOMPARE(codes->DoctorRecord().LastName, QStringLiteral("SANTOS"));

        auto *patients = dynamic_cast<MasterSearch::clsPatientSearch *>(s.PatientMasterSearch.get());
        QVERIFY(patients);
        QCOMPARE(patients->connectionString(), s.LabConnection->ConnectionString());
        QCOMPARE(patients->mtsServer(), QStringLiteral("MTS01"));
        QVERIFY(patients->openadmission(QStringLiteral("1000001")));
        QCOMPARE(patients->Admission().Patient.LastName, QStringLiteral("DELA CRUZ"));

        QVERIFY(dynamic_cast<LabSearchCodes::clslabexams *>(s.LabCodeSearch.get()));
        QCOMPARE(s.LabCodeSearch->showSearchForm(1, QStringLiteral("205"), QStringLiteral("B")).text(QStringLiteral("LabExam")),
                 QStringLiteral("CREATININE"));

        QVERIFY(messages.shown.isEmpty());
        core::resetSession();
    }
};

LAB_TEST_MAIN(tst_ComponentStartup)
#include "tst_componentstartup.moc"
