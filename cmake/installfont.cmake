# Runs at install time with ZB_FONT_SOURCE (the DejaVu file the game folder's font was copied from)
# and ZB_FONT_DESTINATION (its folder, relative to the prefix). Installed, the game's font is a link
# to that file of the fonts-dejavu-core package, on which the Debian package depends, so the machine
# holds one copy and the font package's updates reach the game. As Debian links files, the link is
# relative when it and the font share their top-level folder (/usr for the package) and absolute
# otherwise (~/.local).
if(IS_ABSOLUTE ${ZB_FONT_DESTINATION})
  set(zb_font_final_dir "${ZB_FONT_DESTINATION}")
else()
  set(zb_font_final_dir "${CMAKE_INSTALL_PREFIX}/${ZB_FONT_DESTINATION}")
endif()
set(zb_font_dir "$ENV{DESTDIR}${zb_font_final_dir}")
set(zb_font_link ${zb_font_dir}/BAVARG_.TTF)

# The first folder below / of an absolute path.
function(zb_top_level out path)
  string(REGEX REPLACE "^/([^/]*).*" "\\1" top "${path}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

zb_top_level(zb_link_top ${zb_font_final_dir})
zb_top_level(zb_font_top ${ZB_FONT_SOURCE})
set(zb_link_target ${ZB_FONT_SOURCE})
if(zb_link_top STREQUAL zb_font_top)
  file(RELATIVE_PATH zb_link_target ${zb_font_final_dir} ${ZB_FONT_SOURCE})
endif()
message(STATUS "Installing: ${zb_font_link} -> ${zb_link_target}")
file(MAKE_DIRECTORY ${zb_font_dir})
file(CREATE_LINK ${zb_link_target} ${zb_font_link} SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${zb_font_link})
