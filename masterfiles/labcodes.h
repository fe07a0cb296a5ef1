#pragma once

#include "core/masterfile.h"

namespace masterfiles {

// Which code table the code browser works on, as the code-tables screen
// tells it: 1 ova and parasites, 2 antibiotics, 3 amoebae, 4 specimens,
// 5 laboratory sections.
inline int BrowseCodeType = 0;

// The numbered code tables of the code-tables screen, by browser code type
// (1 to 3); nullptr for any other type.
const core::MasterFile *LabCodeFile(int codeType);

} // namespace masterfiles
