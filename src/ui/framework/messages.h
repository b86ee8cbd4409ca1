// Window message numbers shared by the window classes and their workers.
#pragma once

#include <cstdint>

namespace vorlix {

constexpr uint32_t WM_USER = 0x0400;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_HOVER_BUTTON = WM_USER + 3;    // 1027
constexpr uint32_t WM_CHECK_UPDATE = WM_USER + 410;  // 1434
constexpr uint32_t WM_WORKER_DONE = WM_USER + 440;   // 1464
constexpr uint32_t WM_SCAN_DONE = WM_USER + 470;     // 1494
constexpr uint32_t WM_EXTRACT_DONE = WM_USER + 480;  // 1504
constexpr uint32_t WM_LIST_ARRIVALS = WM_USER + 481;  // 1505: records or results wait for the list

using WPARAM = uint64_t;
using LPARAM = int64_t;

}  // namespace vorlix
