#pragma once

#include "core/reportengine.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "tests/platform/reports/reportfixture.h"
#include "tests/support/scripted.h"

#include <QDir>

namespace testsupport {

// A report previewed: its caption, its values by position and what a reader
// sees of it.
struct Preview {
    QString caption;
    QVariantList values;
    QString text;
    QString value(int position) const { return values.value(position).toString(); }
    QStringList texts() const
    {
        QStringList out;
        for (const QVariant &v : values)
            out << v.toString();
        return out;
    }
};

// Every preview the screens open from now on, kept in previews; its PDF is
// written into folder.
inline void watchPreviews(ScriptedScreens &screens, const QString &folder, QList<Preview> &previews)
{
    screens.respond(QStringLiteral("frmReportViewer"), [folder, &previews](const ScreenRequest &r) {
        reports::Report *report = core::CurrentReport();
        Preview p;
        p.caption = r.property(QStringLiteral("Caption")).toString();
        for (int i = 0; i < report->parameterCount(); ++i)
            p.values << report->parameterValue(i);
        const QString pdf = QDir(folder).filePath(QStringLiteral("preview.pdf"));
        reports::writePdf(*report, pdf);
        p.text = reportfixture::squeezed(reportfixture::pdfText(pdf));
        previews << p;
        return ui::ScreenResult{true, {}};
    });
}

// The named screens shown for real through host; the others stay scripted.
inline void showForReal(ScriptedScreens &screens, ui::ScreenHost &host, const QStringList &names)
{
    for (const QString &name : names)
        screens.respond(name, [&host](const ScreenRequest &r) { return host.showModal(r.name, r.properties); });
}

} // namespace testsupport
