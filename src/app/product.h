// The product's name and version (the project's, CMakeLists.txt), and the
// vendor's addresses (build settings).
#pragma once

namespace vorlix {

inline constexpr char kAppName[] = "Vorlix";
inline constexpr char kVersion[] = VORLIX_VERSION;
inline constexpr char kMajorVersion[] = VORLIX_VERSION_MAJOR;
inline constexpr char kMaker[] = "Ketrova";
inline constexpr char kWebSite[] = VORLIX_WEB_SITE;
inline constexpr char kSupportEmail[] = VORLIX_SUPPORT_EMAIL;
inline constexpr char kUpdateFeed[] = VORLIX_UPDATE_FEED;
inline constexpr char kProductPage[] = VORLIX_PRODUCT_PAGE;

}  // namespace vorlix
