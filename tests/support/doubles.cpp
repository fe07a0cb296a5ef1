/*
 * Registers a factory of doubles for as long as it lives. Current users and result entries are
 * made anew on each call and kept in lists; the other four components are shared objects, so a
 * test scripts the very double the caller receives.
 */
#include "tests/support/doubles.h"

namespace testsupport {

FakeComponents::FakeComponents() { hospital::setComponentFactory(this); }
// Clears the registration without checking whose it is, so two factories must not overlap in life.
FakeComponents::~FakeComponents() { hospital::setComponentFactory(nullptr); }

std::shared_ptr<hospital::ICurrentUser> FakeComponents::createCurrentUser()
{
    created << QString::fromLatin1(hospital::ICurrentUser::ClassName);
    LoginScript script = logins.isEmpty() ? LoginScript() : logins.dequeue();
    // A script without a connection takes the default one as it is at this moment.
    if (!script.connection)
        script.connection = defaultConnection;
    auto user = std::make_shared<FakeCurrentUser>(script);
    users << user;
    return user;
}

std::shared_ptr<hospital::IPatientSearch> FakeComponents::createPatientSearch()
{
    created << QString::fromLatin1(hospital::IPatientSearch::ClassName);
    return patientSearch;
}

std::shared_ptr<hospital::ICodeSearch> FakeComponents::createCodeSearch()
{
    created << QString::fromLatin1(hospital::ICodeSearch::ClassName);
    return codeSearch;
}

std::shared_ptr<hospital::ILabExamSearch> FakeComponents::createLabExamSearch()
{
    created << QString::fromLatin1(hospital::ILabExamSearch::ClassName);
    return labExamSearch;
}

std::shared_ptr<hospital::IUserRightsPrompt> FakeComponents::createUserRightsPrompt()
{
    created << QString::fromLatin1(hospital::IUserRightsPrompt::ClassName);
    return rightsPrompt;
}

std::shared_ptr<hospital::IResultEntry> FakeComponents::createResultEntry()
{
    created << QString::fromLatin1(hospital::IResultEntry::ClassName);
    auto entry = std::make_shared<FakeResultEntry>();
    // onResultEntry is looked up when the entry is shown, so it may be set after creation; the
    // factory must still exist then.
    entry->onShow = [this](const QString &requestNum) {
        if (onResultEntry)
            onResultEntry(requestNum);
    };
    resultEntries << entry;
    return entry;
}

} // namespace testsupport
