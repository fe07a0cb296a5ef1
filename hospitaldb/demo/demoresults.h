#pragma once

#include "platform/db/connection.h"

namespace hospitaldb::demo {

// The values of the demo results: each request line that the demo charges
// gave a result gets its value, with its normal values and a high value
// marked now and then; the results not yet verified were entered today, so
// that the verification of today's results finds them.
void addResults(db::Connection &connection);

} // namespace hospitaldb::demo
