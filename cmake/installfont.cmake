# Runs at install time with ZB_FONT (the game folder's font) and ZB_FONT_DESTINATION (its folder,
# relative to the prefix). The game's font is a copy of a DejaVu font: installed, it becomes a link
# to the same file of the fonts-dejavu-core package, on which the Debian package depends, so the
# machine holds one copy and the font package's updates reach the game. A font that matches no
# system file is installed as a copy.
if(NOT EXISTS ${ZB_FONT})
  message(STATUS "No font in the game folder: the game runs without its texts")
  return()
endif()

if(IS_ABSOLUTE ${ZB_FONT_DESTINATION})
  set(zb_font_dir "$ENV{DESTDIR}${ZB_FONT_DESTINATION}")
else()
  set(zb_font_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZB_FONT_DESTINATION}")
endif()
get_filename_component(zb_font_name ${ZB_FONT} NAME)

file(SHA256 ${ZB_FONT} zb_font_hash)
set(zb_system_font)
file(GLOB zb_candidates /usr/share/fonts/truetype/dejavu/*.ttf)
foreach(zb_candidate ${zb_candidates})
  file(SHA256 ${zb_candidate} zb_hash)
  if(zb_hash STREQUAL zb_font_hash)
    set(zb_system_font ${zb_candidate})
    break()
  endif()
endforeach()

if(zb_system_font)
  message(STATUS "Installing: ${zb_font_dir}/${zb_font_name} -> ${zb_system_font}")
  file(MAKE_DIRECTORY ${zb_font_dir})
  file(CREATE_LINK ${zb_system_font} ${zb_font_dir}/${zb_font_name} SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${zb_font_dir}/${zb_font_name})
else()
  file(INSTALL ${ZB_FONT} DESTINATION ${zb_font_dir})
endif()
