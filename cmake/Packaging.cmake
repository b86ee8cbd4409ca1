# The Debian package: `cpack -G DEB` in the build folder makes
# vorlix_VERSION_ARCH.deb from the install rules, with the dependencies that
# dpkg-shlibdeps reads from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
set(CPACK_PACKAGE_VENDOR Ketrova)
set(CPACK_PACKAGE_CONTACT "Vorlix developers <support@vorlix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the media that browsers leave in their caches")
# The long description, wrapped as a control file wants it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Vorlix finds the pictures, videos, sounds and Flash movies that web\n"
  "browsers and a few other programs leave in their caches: Chromium-family\n"
  "browsers, Firefox and plain cache folders, on this system or in a Wine\n"
  "prefix. It lists them with thumbnails and details, plays or shows them,\n"
  "saves clean copies, deletes them and clears whole caches. A command line\n"
  "on the same core (vorlix --help) does the same from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vorlix.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
