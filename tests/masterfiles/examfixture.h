#pragma once

#include "platform/db/codes.h"
#include "platform/db/connection.h"
#include "tests/support/fixture.h"

#include <QStringList>
#include <QVariantMap>

// The exam master rows as the tests read and write them.
namespace examfixture {

inline QString text(const QVariant &v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// Every column of one exam.
inline QVariantMap row(db::Connection &c, const QString &code)
{
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT * FROM Build_File..tbCoLabExam WHERE LabExamID = ?"), {code.toLongLong()});
    QVariantMap out;
    if (rs.isEmpty())
        return out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out.insert(rs.fieldName(i), rs.value(i));
    return out;
}

// The columns whose values differ, but who saved the row and when.
inline QStringList differences(const QVariantMap &before, const QVariantMap &after)
{
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == QLatin1String("EmployeeID") || it.key() == QLatin1String("UpdatedDate"))
            continue;
        if (text(it.value()) != text(after.value(it.key())))
            out << QStringLiteral("%1: %2 became %3").arg(it.key(), text(it.value()), text(after.value(it.key())));
    }
    if (after.isEmpty())
        out << QStringLiteral("the exam is gone");
    return out;
}

// Puts the row back as it was.
inline void write(db::Connection &c, const QVariantMap &original)
{
    QStringList sets;
    QVariantList values;
    for (auto it = original.begin(); it != original.end(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        values << (it.value().isNull() ? QVariant() : it.value());
    }
    values << original.value(QStringLiteral("LabExamID"));
    c.execute(QStringLiteral("UPDATE Build_File..tbCoLabExam SET %1 WHERE LabExamID = ?").arg(sets.join(QStringLiteral(", "))),
              values);
}

inline qint64 highestCode(db::Connection &c)
{
    return db::nextCode(c, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID")) - 1;
}

// The 38 values of a new exam as the exam screen sends them, its code first.
inline QVariantList newExam(const QString &code, const QString &name, const QString &user)
{
    QVariantList v{code, name, QString(), QString()};
    for (int i = 0; i < 10; ++i)
        v << QString();
    v << "N" << "I" << "" << "N" << "" << "N" << "" << "" << "0" << "0" << "0" << "N" << "" << "" << "" << "0" << "0"
      << "" << "" << "0" << "0" << "0" << "0" << user;
    return v;
}

// Another workstation adds an exam as the exam screen does: the code taken
// inside its save's transaction. Returns the code.
inline QString addFromAnotherWorkstation(const testsupport::TestDatabase &database, const QString &name)
{
    db::ConnectionPtr other = database.open();
    db::Transaction t(*other);
    const QString code =
        QString::number(db::takeNextCode(*other, QStringLiteral("Build_File..tbCoLabExam"), QStringLiteral("LabExamID")));
    other->call(QStringLiteral("Lab_BF_Save_ExamProperties"), newExam(code, name, QStringLiteral("E0104")));
    t.commit();
    return code;
}

} // namespace examfixture
