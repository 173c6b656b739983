# Install layout. The game opens everything relative to its working directory, so a launcher
# changes into the game folder (build/game without its executable) and starts the executable from
# its own folder. The same files install in two layouts, as three components:
#   prefix  (the default) any prefix, e.g. ~/.local: bin/zorbin-xmas, libexec/zorbin-xmas/zorbin_xmas,
#           share/zorbin-xmas/;
#   games   (only when named; the Debian package's) Debian's layout for games: games/zorbin-xmas,
#           libexec/zorbin-xmas/zorbin_xmas, share/games/zorbin-xmas/;
#   common  (both) the desktop entry, icons, AppStream metadata, manual page and documents, where
#           desktops and tools look for them.
# Each launcher finds the game relative to its own location, so a moved or unpacked tree starts.
include(GNUInstallDirs)

set(ZB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZB_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)
set(ZB_APPSTREAM_ID example.c_seed_943ffc92.zorbin_xmas)

include(${CMAKE_CURRENT_LIST_DIR}/installicons.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/installdocs.cmake)

# `TO` as the launcher reaches it from `FROM`: relative for relative folders, as it is otherwise.
function(zb_launcher_path out from to)
  if(IS_ABSOLUTE ${from} OR IS_ABSOLUTE ${to})
    if(IS_ABSOLUTE ${to})
      set(${out} ${to} PARENT_SCOPE)
    else()
      set(${out} ${CMAKE_INSTALL_PREFIX}/${to} PARENT_SCOPE)
    endif()
  else()
    file(RELATIVE_PATH path /prefix/${from} /prefix/${to})
    set(${out} ${path} PARENT_SCOPE)
  endif()
endfunction()

# One layout: the launcher in LAUNCHER_DIR, the executable in PROGRAM_DIR, the game folder GAME_DIR.
function(zb_install_layout component launcher_dir program_dir game_dir)
  set(options ${ARGN})
  zb_launcher_path(ZB_LAUNCHER_GAME_DIR ${launcher_dir} ${game_dir})
  zb_launcher_path(ZB_LAUNCHER_PROGRAM_DIR ${launcher_dir} ${program_dir})
  set(launcher ${ZB_PACKAGING_BINARY_DIR}/${component}/zorbin-xmas)
  configure_file(${ZB_PACKAGING_DIR}/zorbin-xmas.in ${launcher} @ONLY)

  install(PROGRAMS ${launcher} DESTINATION ${launcher_dir} COMPONENT ${component} ${options})
  install(TARGETS zorbin_xmas RUNTIME DESTINATION ${program_dir} COMPONENT ${component} ${options})
  install(DIRECTORY ${ZB_GAME_DIR}/ DESTINATION ${game_dir} COMPONENT ${component} ${options}
          PATTERN zorbin_xmas EXCLUDE
          PATTERN BAVARG_.TTF EXCLUDE)
  install(CODE "set(ZB_FONT ${ZB_GAME_DIR}/data/BAVARG_.TTF)
                set(ZB_FONT_DESTINATION ${game_dir}/data)"
          SCRIPT ${PROJECT_SOURCE_DIR}/cmake/installfont.cmake
          COMPONENT ${component} ${options})
endfunction()

zb_install_layout(prefix ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/zorbin-xmas
                  ${CMAKE_INSTALL_DATADIR}/zorbin-xmas)
zb_install_layout(games games libexec/zorbin-xmas share/games/zorbin-xmas EXCLUDE_FROM_ALL)

install(FILES ${ZB_PACKAGING_DIR}/zorbin-xmas.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT common)
install(FILES ${ZB_PACKAGING_BINARY_DIR}/${ZB_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT common)
install(DIRECTORY ${ZB_PACKAGING_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT common)
install(FILES ${ZB_PACKAGING_BINARY_DIR}/zorbin-xmas.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        COMPONENT common)
install(FILES ${ZB_PACKAGING_DIR}/copyright ${ZB_PACKAGING_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zorbin-xmas COMPONENT common)
