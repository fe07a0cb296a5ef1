#include "core/reportlaunchers.h"

#include "platform/ui/screenhost.h"

namespace core {

ReportLaunchers &ReportLaunchers::instance()
{
    static ReportLaunchers launchers;
    return launchers;
}

void ReportLaunchers::add(const QString &report, std::function<void()> launcher)
{
    remove(report);
    m_launchers.append({report, std::move(launcher)});
}

void ReportLaunchers::remove(const QString &report)
{
    for (qsizetype i = 0; i < m_launchers.size(); ++i) {
        if (m_launchers.at(i).first.compare(report, Qt::CaseInsensitive) == 0) {
            m_launchers.removeAt(i);
            return;
        }
    }
}

bool ReportLaunchers::contains(const QString &report) const
{
    for (const auto &l : m_launchers)
        if (l.first.compare(report, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ReportLaunchers::run(const QString &report, const QString &caption) const
{
    for (const auto &l : m_launchers) {
        if (l.first.compare(report, Qt::CaseInsensitive) == 0) {
            l.second();
            return;
        }
    }
    ui::tellNotInBuild(caption);
}

} // namespace core
