/*
 * Helpers that take a window test from a find frame to a filled file list, and to a row in that
 * list.
 */
#include "test_lists.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"

namespace vorlix::test {

CFileView* OpenCategoryList(CFindFrame* find, int32_t category, int waitMs)
{
    // Only the first application node is used. Categories count from 1, so category - 1 picks the
    // child node. The waits are EXPECTs, so a timeout is recorded but the list is still returned.
    CFilterTreeNode* app = find->Panel()->ApplicationNodes().at(0);
    find->Panel()->SelectNode(app->m_categories[category - 1]);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return app->m_nScanState == SCANSTATE_ENDED; }, waitMs));
    auto* files = static_cast<CFileView*>(app->m_categories[category - 1]->m_pView);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !files->IsExtractBusy(); }, waitMs));
    return files;
}

int RowEndingWith(const CFileView* files, const char* name)
{
    // The first match in row order wins.
    for (int i = 0; i < files->count(); ++i)
        if (files->File(i)->m_strPath.ends_with(name))
            return i;
    return -1;
}

}  // namespace vorlix::test
