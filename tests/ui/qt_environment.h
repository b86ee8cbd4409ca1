// One QApplication on the offscreen platform for a whole test program.
#pragma once

#include <QString>

namespace vorlix::test {

// A folder that lives as long as the test program.
QString TempFolder();

}  // namespace vorlix::test
