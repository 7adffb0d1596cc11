# The Debian package: `cpack -G DEB` in the build folder (scripts/setup.sh package does it all).
# Installing and packaging take what is built; they do not start a build of every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zrprog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zrprog developers <dev@zrprog.invalid>")
set(CPACK_PACKAGE_VENDOR "zrprog")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the ZR18 and ZR420 hand-held radios")
set(CPACK_PACKAGE_DESCRIPTION
    "zrprog reads the configuration memory of ZR18 and ZR420 hand-held
radios over a USB programming cable, edits channels, settings and
signalling, and writes it back. It keeps data and archive files and an
automatic backup of every read.
.
The package holds the desktop program zrprog, the terminal program
zrtool, the virtual radio zrsim, and a udev rule that gives USB
programming cables to group dialout and to the user at the desktop and
keeps ModemManager away from them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zrprog.invalid/")
# Libraries from dpkg-shlibdeps; what is loaded at run time rather than linked is named here: the
# platform plugins, the Chinese font the captions need, and Qt's own Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
# The tmpfiles entry makes /var/lib/zrprog on install; the udev rule applies to cables plugged in next.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/data/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
