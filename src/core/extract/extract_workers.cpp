/*
 * Runs a list's extraction threads: each loops in ExtractLoop, taking a record's key and work copy
 * from its IExtractHost, running GetInfo and handing the result back by key, until the stop flag
 * is set or no record waits and none may come. All threads share the stop flag and the thumbnail
 * settings. A slot is joined by OnExtractDone after its end notice, or by the destructor.
 */
#include "core/extract/extract_workers.h"

#include <chrono>

namespace vorlix {

int ExtractThreadCount(int32_t category)
{
    // Any other category, Flash included, gets no thread.
    switch (category) {
    case CATEGORY_AUDIO:
        return 1;
    case CATEGORY_IMAGE:  // decoding keeps a core busy: one thread per core of a two-core machine
    case CATEGORY_VIDEO:  // each video takes two tool runs
        return 2;
    default:
        return 0;
    }
}

void IExtractHost::WaitForWork(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CExtractWorkers::CExtractWorkers(IExtractHost& host, IMediaTools& tools) : m_host(host), m_tools(tools) {}

CExtractWorkers::~CExtractWorkers()
{
    // Set before joining so that threads still looping end instead of waiting for records.
    m_bStopExtract = STOP_CLOSING;
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

void CopyExtractInputs(const CFoundFile& record, CFoundFile& work)
{
    work.m_strPath = record.m_strPath;
    work.m_nCategory = record.m_nCategory;
    work.m_strFormat = record.m_strFormat;
    work.m_strTitle = record.m_strTitle;
    work.m_nWidth = record.m_nWidth;
    work.m_nHeight = record.m_nHeight;
    work.m_mediaInfo = record.m_mediaInfo;
    work.m_wState = record.m_wState;
    work.m_container = record.m_container;
    work.m_strUrl = record.m_strUrl;
    work.m_body = record.m_body;
}

int CExtractWorkers::StartThreads(int count)
{
    // Cleared first, or new threads would end at their first check after a stop.
    m_bStopExtract = STOP_NONE;
    for (int slot = 0; slot < count && slot < MAX_EXTRACT_THREADS; ++slot) {
        // A running or unjoined thread keeps its slot, and at most MAX_EXTRACT_THREADS start.
        if (m_threads[slot].joinable())
            continue;
        try {
            m_threads[slot] = std::thread([this, slot] { ExtractLoop(slot); });
        } catch (const std::system_error&) {
            return -1;
        }
    }
    return 0;
}

int CExtractWorkers::OnExtractDone(int slot)
{
    if (slot < 0 || slot >= MAX_EXTRACT_THREADS)
        return -1;
    if (m_threads[slot].joinable())
        m_threads[slot].join();
    return 0;
}

bool CExtractWorkers::HasThread(int slot) const
{
    return slot >= 0 && slot < MAX_EXTRACT_THREADS && m_threads[slot].joinable();
}

void CExtractWorkers::SetSettings(const EXTRACT_SETTINGS& settings)
{
    m_nThumbWidth = settings.thumbWidth;
    m_nThumbHeight = settings.thumbHeight;
    m_nFirstFrameMs = settings.firstFrameMs;
}

EXTRACT_SETTINGS CExtractWorkers::Settings() const
{
    return {m_nThumbWidth.load(), m_nThumbHeight.load(), m_nFirstFrameMs.load()};
}

int CExtractWorkers::ExtractLoop(int slot)
{
    while (!IsStopped(&m_bStopExtract)) {
        // Asked before the list: a record added between the two questions
        // is then still taken on the next round.
        const bool moreMayCome = m_host.MoreMayCome();
        uint64_t key = NO_EXTRACT_KEY;
        std::unique_ptr<CFoundFile> work = m_host.BeginExtractItem(key);
        if (!work) {
            if (!moreMayCome)
                break;
            m_host.WaitForWork(EXTRACT_POLL_MS);
            continue;
        }
        // Settings are read per record, so a new box size applies from the next one.
        const int result = GetInfo(*work, m_tools, Settings(), &m_bStopExtract);
        m_host.EndExtractItem(key, std::move(work), result);
    }
    // Reached on a stop or when the host has no more work.
    m_host.OnExtractThreadEnd(slot);
    return 0;
}

}  // namespace vorlix
