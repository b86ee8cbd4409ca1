// One QApplication on the offscreen platform for a whole test program.
#pragma once

#include <QStringList>
#include <functional>

namespace vorlix::test {

// A folder that lives as long as the test program.
QString TempFolder();

// Runs `open`, which shows a popup menu and waits in it; the menu is closed
// shortly after and its entries come back ("-" for a separator).
QStringList NextMenu(const std::function<void()>& open);

}  // namespace vorlix::test
