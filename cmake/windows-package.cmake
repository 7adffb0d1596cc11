# The Windows programs as one folder, and from it a 64-bit NSIS installer and a zip
# (`cpack` in the build folder; scripts/setup.sh windows does it all). What Qt needs at run time is
# copied by rule: its DLLs, the windows platform plugin, the style plugin, its Chinese texts, and the
# MinGW runtime its DLLs link to. Everything is stripped on the way in.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
enable_language(RC)
get_filename_component(ZR_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

# Icon and version information in both programs; zrprog is a window program (no console of its own).
set(ZR_ICO ${CMAKE_CURRENT_BINARY_DIR}/zrprog.ico)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ico_pngs)
foreach(size 16 24 32 48 64 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/ico/${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/ico
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/data/zrprog.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/zrprog.svg VERBATIM)
  list(APPEND ico_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${ZR_ICO}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/png-to-ico.py ${ZR_ICO} ${ico_pngs}
  DEPENDS ${ico_pngs} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/png-to-ico.py VERBATIM)
add_custom_target(zr_ico DEPENDS ${ZR_ICO})
foreach(program zrprog zrtool)
  set(ZR_NAME ${program})
  if(program STREQUAL zrprog)
    set(ZR_DESCRIPTION "ZR18/ZR420 programmer")
  else()
    set(ZR_DESCRIPTION "ZR18/ZR420 programmer for the command line")
  endif()
  configure_file(data/windows/zrprog.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${program}.rc TARGET_DIRECTORY ${program}
                              PROPERTIES OBJECT_DEPENDS ${ZR_ICO})
  add_dependencies(${program} zr_ico)
endforeach()
set_target_properties(zrprog PROPERTIES WIN32_EXECUTABLE ON)

install(TARGETS zrprog zrtool RUNTIME DESTINATION .)
install(FILES ${ZR_QT_PREFIX}/bin/Qt6Core.dll ${ZR_QT_PREFIX}/bin/Qt6Gui.dll ${ZR_QT_PREFIX}/bin/Qt6Widgets.dll
              ${ZR_QT_PREFIX}/bin/Qt6PrintSupport.dll DESTINATION .)
install(FILES ${ZR_QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION plugins/platforms)
install(FILES ${ZR_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
# Qt's own Chinese texts (standard buttons, file dialogs) are platform-free: Debian's are used as they are.
install(FILES /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qt_zh_CN.qm
        DESTINATION translations)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path "${path}" ABSOLUTE)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "the MinGW runtime ${dll} is not there (${path})")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()
# Qt finds its plugins and texts beside the programs.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION .)
# One font for Latin and Chinese (Apache-2.0; its licence goes with it).
install(FILES /usr/share/fonts/truetype/wqy/wqy-microhei.ttc DESTINATION fonts)
install(FILES /usr/share/doc/fonts-wqy-microhei/copyright DESTINATION fonts RENAME wqy-microhei-copyright.txt)
install(FILES ${ZR_ICO} DESTINATION .)
install(FILES README.md DESTINATION .)
# Last: strip what was installed (the programs and the DLLs, Qt's included).
install(CODE "
  file(GLOB_RECURSE zr_binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(f \${zr_binaries})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${f}\" RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR \"cannot strip \${f}\")
    endif()
  endforeach()")

set(CPACK_GENERATOR "NSIS;ZIP")
# The NSIS lines below hold backslashes and quotes: CPack must write them into its config unchanged.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME zrprog)
set(CPACK_PACKAGE_VENDOR zrprog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the ZR18 and ZR420 hand-held radios")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zrprog)
set(CPACK_PACKAGE_FILE_NAME zrprog-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows-cpack-names.cmake)
# 64-bit: without the amd64 target NSIS makes a 32-bit installer, which a 64-bit-only system runs
# without installing anything; Program Files, not Program Files (x86).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME zrprog) # also the Start-menu folder
set(CPACK_NSIS_DISPLAY_NAME "zrprog ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${ZR_ICO})
set(CPACK_NSIS_MUI_UNIICON ${ZR_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME zrprog.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_PACKAGE_EXECUTABLES zrprog "zrprog")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# The service-flag folder every user of the PC may write; the .Pex and .Rox files open with zrprog.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  SetShellVarContext all
  CreateDirectory "$APPDATA\zrprog"
  nsExec::Exec 'icacls "$APPDATA\zrprog" /grant *S-1-5-32-545:(OI)(CI)M'
  Pop $0
  WriteRegStr HKCR ".pex" "" "zrprog.Pex"
  WriteRegStr HKCR "zrprog.Pex" "" "ZR18/ZR420 data file"
  WriteRegStr HKCR "zrprog.Pex\DefaultIcon" "" "$INSTDIR\zrprog.exe,0"
  WriteRegStr HKCR "zrprog.Pex\shell\open\command" "" '"$INSTDIR\zrprog.exe" "%1"'
  WriteRegStr HKCR ".rox" "" "zrprog.Rox"
  WriteRegStr HKCR "zrprog.Rox" "" "ZR18/ZR420 archive file"
  WriteRegStr HKCR "zrprog.Rox\DefaultIcon" "" "$INSTDIR\zrprog.exe,0"
  WriteRegStr HKCR "zrprog.Rox\shell\open\command" "" '"$INSTDIR\zrprog.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
# The counter file stays (it holds the PC's service flags); the associations go if they are still ours.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadRegStr $0 HKCR ".pex" ""
  StrCmp $0 "zrprog.Pex" 0 +2
  DeleteRegKey HKCR ".pex"
  ReadRegStr $0 HKCR ".rox" ""
  StrCmp $0 "zrprog.Rox" 0 +2
  DeleteRegKey HKCR ".rox"
  DeleteRegKey HKCR "zrprog.Pex"
  DeleteRegKey HKCR "zrprog.Rox"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
include(CPack)
