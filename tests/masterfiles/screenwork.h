#pragma once

#include "tests/support/doubles.h"
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QTest>

// Working a master-file screen as its user does.
namespace screenwork {

// A click near the left edge: on an option or a check box that is on its box
// or its words.
inline void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(10, b->width() / 2), b->height() / 2));
}

// The exam the laboratory code search hands back next.
inline void scriptExam(testsupport::FakeLabExamSearch &search, const QString &code, const QString &name)
{
    search.records.enqueue(hospital::CodeRecord({{QStringLiteral("LabExamID"), code}, {QStringLiteral("LabExam"), name}}));
}

} // namespace screenwork
