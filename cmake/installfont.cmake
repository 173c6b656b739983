# Runs at install time with ZB_FONT (the game folder's font) and ZB_FONT_DESTINATION (its folder,
# relative to the prefix). The game's font is a copy of a DejaVu font: installed, it becomes a link
# to the same file of the fonts-dejavu-core package, on which the Debian package depends, so the
# machine holds one copy and the font package's updates reach the game. A font that matches no
# system file is installed as a copy. As Debian links files, the link is relative when it and the
# font share their top-level folder (/usr for the package) and absolute otherwise (~/.local).
if(NOT EXISTS ${ZB_FONT})
  message(STATUS "No font in the game folder: the game runs without its texts")
  return()
endif()

if(IS_ABSOLUTE ${ZB_FONT_DESTINATION})
  set(zb_font_final_dir "${ZB_FONT_DESTINATION}")
else()
  set(zb_font_final_dir "${CMAKE_INSTALL_PREFIX}/${ZB_FONT_DESTINATION}")
endif()
set(zb_font_dir "$ENV{DESTDIR}${zb_font_final_dir}")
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

# The first folder below / of an absolute path.
function(zb_top_level out path)
  string(REGEX REPLACE "^/([^/]*).*" "\\1" top "${path}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

if(zb_system_font)
  zb_top_level(zb_link_top ${zb_font_final_dir})
  zb_top_level(zb_font_top ${zb_system_font})
  set(zb_link_target ${zb_system_font})
  if(zb_link_top STREQUAL zb_font_top)
    file(RELATIVE_PATH zb_link_target ${zb_font_final_dir} ${zb_system_font})
  endif()
  message(STATUS "Installing: ${zb_font_dir}/${zb_font_name} -> ${zb_link_target}")
  file(MAKE_DIRECTORY ${zb_font_dir})
  file(CREATE_LINK ${zb_link_target} ${zb_font_dir}/${zb_font_name} SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${zb_font_dir}/${zb_font_name})
else()
  file(INSTALL ${ZB_FONT} DESTINATION ${zb_font_dir})
endif()
