#pragma once

#include "platform/ui/screenhost.h"
#include "tests/support/doubles.h"
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <functional>

// Working a master-file screen as its user does.
namespace screenwork {

// Shows the registered screen modally, as its callers do, runs the steps
// while it is shown, then leaves it (by default: closes it) when it is still
// open. False when the screen never became the active window.
template <class Screen>
bool run(const QString &name, const ui::ScreenProperties &properties, const std::function<void(Screen *)> &steps,
         const std::function<void(QWidget *)> &leave = [](QWidget *w) { w->close(); })
{
    bool ran = false;
    testsupport::whenModal([&](QWidget *w) {
        auto *s = qobject_cast<Screen *>(w);
        QApplication::setActiveWindow(w);
        ran = s && QTest::qWaitForWindowActive(w);
        if (ran)
            steps(s);
        if (w->isVisible())
            leave(w);
    });
    ui::screens().showModal(name, properties);
    return ran;
}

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
