# Packages of an installation (packaging/CMakeLists.txt): a .deb on Linux, an NSIS installer on
# Windows. `cmake --build --preset release --target package` writes it into build/release.
set(CPACK_PACKAGE_NAME "t3orb")
set(CPACK_PACKAGE_VENDOR "FERRONIX")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration utility for the FERRONIX T3ORB gaming mouse")
# Lines of a Debian description stay short; CPack indents each one.
set(CPACK_PACKAGE_DESCRIPTION
    "Finds the FERRONIX T3ORB wireless gaming mouse over its cable or 2.4 GHz\n\
receiver and changes what the mouse keeps: DPI levels, polling rate, buttons,\n\
macros and firmware. Profiles and macros are kept per mouse on the computer.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${T3ORB_HOMEPAGE}")
set(CPACK_PACKAGE_CONTACT "FERRONIX <support@ferronix.example>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "FERRONIX T3ORB")
set(CPACK_PACKAGE_EXECUTABLES "t3orb" "FERRONIX T3ORB")
# The package carries the program, not its debug information.
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/")

if(WIN32)
    set(CPACK_GENERATOR "NSIS")
    set(CPACK_NSIS_PACKAGE_NAME "FERRONIX T3ORB")
    set(CPACK_NSIS_DISPLAY_NAME "FERRONIX T3ORB ${PROJECT_VERSION}")
    set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/icons/favicon.ico")
    set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/icons/favicon.ico")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\t3orb.exe")
    set(CPACK_NSIS_URL_INFO_ABOUT "${T3ORB_HOMEPAGE}")
    # An update replaces the installed copy instead of piling up uninstall entries.
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # CPACK_PACKAGE_EXECUTABLES names bin\t3orb.exe for the Start menu entry.
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY "bin")
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN "t3orb.exe")
else()
    set(CPACK_GENERATOR "DEB")
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
    set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
    # The libraries the program links, as Debian packages, from dpkg-shlibdeps (dpkg-dev).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Plugins are loaded, not linked: Qt's X11 platform plugin comes with libqt6gui6, which the
    # program links; the SVG image and icon plugins come with libqt6svg6, named here so they stay
    # even if the program stops linking Qt SVG itself. The rule needs udev to apply.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4)")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, fonts-noto-cjk, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
        "${PROJECT_SOURCE_DIR}/packaging/debian/postinst"
        "${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
