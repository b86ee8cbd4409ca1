// The product's name and version, and the vendor's addresses (build settings).
#pragma once

namespace vorlix {

inline constexpr char kAppName[] = "Vorlix";
inline constexpr char kVersion[] = "3.1.2";
inline constexpr char kMajorVersion[] = "3";
inline constexpr char kMaker[] = "Ketrova";
inline constexpr char kWebSite[] = VORLIX_WEB_SITE;
inline constexpr char kSupportEmail[] = VORLIX_SUPPORT_EMAIL;
inline constexpr char kUpdateFeed[] = VORLIX_UPDATE_FEED;
inline constexpr char kProductPage[] = VORLIX_PRODUCT_PAGE;

}  // namespace vorlix
