#pragma once

#include "core/screenparts.h"

// The master-file screens are built from the core's screen parts.
namespace masterfiles::parts {
using namespace core::parts;
}
