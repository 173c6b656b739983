# Install layout. The game opens everything relative to its working directory, so the game folder
# (build/game: the executable and its data) goes whole to share/zorbin-xmas, and bin/zorbin-xmas
# changes into it and starts the game. The desktop entry and the hicolor icons go where desktops
# look for them.
include(GNUInstallDirs)

set(ZB_INSTALL_GAME_DIR ${CMAKE_INSTALL_DATADIR}/zorbin-xmas)
set(ZB_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZB_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

# The launcher reaches the game folder relative to its own location, so that a moved prefix still
# starts; only an absolute data directory is written in as it is.
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR} OR IS_ABSOLUTE ${ZB_INSTALL_GAME_DIR})
  set(ZB_LAUNCHER_GAME_DIR ${CMAKE_INSTALL_FULL_DATADIR}/zorbin-xmas)
else()
  file(RELATIVE_PATH ZB_LAUNCHER_GAME_DIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZB_INSTALL_GAME_DIR})
endif()
configure_file(${ZB_PACKAGING_DIR}/zorbin-xmas.in ${ZB_PACKAGING_BINARY_DIR}/zorbin-xmas @ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/installicons.cmake)

install(TARGETS zorbin_xmas RUNTIME DESTINATION ${ZB_INSTALL_GAME_DIR})
install(DIRECTORY ${ZB_GAME_DIR}/ DESTINATION ${ZB_INSTALL_GAME_DIR}
        PATTERN zorbin_xmas EXCLUDE
        PATTERN BAVARG_.TTF EXCLUDE)
install(CODE "set(ZB_FONT ${ZB_GAME_DIR}/data/BAVARG_.TTF)
              set(ZB_FONT_DESTINATION ${ZB_INSTALL_GAME_DIR}/data)"
        SCRIPT ${PROJECT_SOURCE_DIR}/cmake/installfont.cmake)
install(PROGRAMS ${ZB_PACKAGING_BINARY_DIR}/zorbin-xmas DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZB_PACKAGING_DIR}/zorbin-xmas.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZB_PACKAGING_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
