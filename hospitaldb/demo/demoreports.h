#pragma once

#include "platform/db/connection.h"

#include <QDate>

namespace hospitaldb::demo {

// The laboratory's past months, so that its reports have pages to show:
// request lines of the four months up to today over every section and
// patient kind (most with results and verifications, a few cancelled), the
// same months of the year before and a sample of each earlier year, the
// cash patients' paid assessments, the processed nursing requests, the
// sections' targets of this year and the last, and the statistical
// divisions of the sections.
void addReportMonths(db::Connection &connection, const QDate &today);

} // namespace hospitaldb::demo
