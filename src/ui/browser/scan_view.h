// The scan list of one application: four category tiles with their counts,
// and the owner of that application's scan thread.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "core/scan/found_file_sink.h"
#include "core/scan/scan_filter.h"
#include "ui/browser/tile_view.h"

namespace vorlix {

class CFileView;

enum : int32_t { SCAN_RUN = STOP_NONE, SCAN_STOP = STOP_REQUESTED, SCAN_CLOSE = STOP_CLOSING };

class CScanView : public CTileView, public IFoundFileSink {
    Q_OBJECT
public:
    CScanView(CFindFrame* frame, CFilterTreeNode* appNode);
    ~CScanView() override;

    void OnInitialUpdate() override;

    // Stops a running scan, empties the four lists and starts afresh with the
    // panel's filter. 0, or -1 when nothing could be started.
    int StartScan();
    // Sets the state (SCAN_STOP or SCAN_CLOSE) and waits until the scan has ended.
    void StopScan(int32_t state);
    // The body of the scan thread.
    int RunScan();
    bool IsScanBusy() const { return m_pScanThread != nullptr; }
    int32_t ScanState() const { return m_nScanState.load(std::memory_order_relaxed); }
    const CScanFilter& Filter() const { return m_filter; }

    // Repaints the tile of category 1 to 4, or the whole pane for any other index.
    void RedrawCategory(int category);

    void Begin() override;
    void End() override;
    int Add(std::unique_ptr<CFoundFile> record) override;
    void FileSeen() override { m_nFilesSeen.fetch_add(1, std::memory_order_relaxed); }
    // Files the last walk looked at so far.
    int64_t FilesSeen() const { return m_nFilesSeen.load(std::memory_order_relaxed); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void UpdateInformation() override;

    QPixmap TileImage(int index) const override;
    QString TileLabel(int index) const override;
    int LabelInset() const override { return 8; }

protected:
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    std::vector<int> ItemMenu() const override;
    std::vector<int> BackMenu() const override;

private:
    int OnScanDone();
    CFileView* CategoryView(int index) const;
    void RepaintLater();

    std::unique_ptr<std::thread> m_pScanThread;
    StopFlag m_nScanState{SCAN_RUN};
    std::atomic<int64_t> m_nFilesSeen{0};
    bool m_bWalkCut = false;  // the last walk was stopped before its end
    CScanFilter m_filter{0xFFFF, 0, 0};
};

}  // namespace vorlix
