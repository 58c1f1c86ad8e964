# Windows: t3orb.exe with everything it loads beside it, for the installer of cmake/Packaging.cmake.
# Written for an MSVC or MinGW build of Qt; not built on the Linux machines the project runs on.

# t3orb.exe and the other libraries it links (hidapi, SQLite, libzip, QCoro), found from the
# executable's imports and looked up on the PATH at install time; Windows' own DLLs stay out.
install(TARGETS t3orb
    RUNTIME_DEPENDENCIES
        PRE_EXCLUDE_REGEXES "api-ms-.*" "ext-ms-.*" "Qt6.*"
        POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Qt's DLLs and plugins (platforms/qwindows, the SVG icon engine, image formats) come from
# windeployqt, found beside the Qt the program was built with.
get_target_property(qmake_location Qt6::qmake IMPORTED_LOCATION)
get_filename_component(qt_bin_dir "${qmake_location}" DIRECTORY)
find_program(T3ORB_WINDEPLOYQT windeployqt HINTS "${qt_bin_dir}" REQUIRED)
set(deployed_exe "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/t3orb.exe")
install(CODE "
    execute_process(
        COMMAND \"${T3ORB_WINDEPLOYQT}\" --no-translations --no-system-d3d-compiler
                --no-opengl-sw --no-compiler-runtime \"${deployed_exe}\"
        COMMAND_ERROR_IS_FATAL ANY)
")

# The compiler's runtime (MSVC redistributable DLLs or MinGW's libstdc++ and friends).
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
include(InstallRequiredSystemLibraries)
