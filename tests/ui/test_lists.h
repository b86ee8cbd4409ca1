// Reaching a file list of a window test: open a category of the first
// application and find an item by the end of its path.
#pragma once

#include <cstdint>

namespace vorlix {
class CFileView;
class CFindFrame;
}  // namespace vorlix

namespace vorlix::test {

// Selects the category in the tree and waits until its scan has ended and
// every item has its details.
CFileView* OpenCategoryList(CFindFrame* find, int32_t category, int waitMs);

// The row whose path ends with name, or -1.
int RowEndingWith(const CFileView* files, const char* name);

}  // namespace vorlix::test
