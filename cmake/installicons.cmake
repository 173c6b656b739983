# Icons: the lit Christmas tree, drawn as text art for each of several sizes (packaging/icons,
# turned into PNGs by the game's own artgen). Every hicolor size takes the largest drawing whose
# width divides it, so the sizes above the largest drawing show it with each pixel enlarged by a
# whole factor, and no icon is a resampled copy of another.
set(ZB_ICON_SIZES 16 24 32 48 64 128 256)
set(ZB_ICON_DRAWINGS 16 24 32 48 64)

add_executable(icongen ${ZB_PACKAGING_DIR}/icongen.cpp)
target_link_libraries(icongen PRIVATE sfml-graphics sfml-system)

set(icon_drawing_dir ${ZB_PACKAGING_BINARY_DIR}/icon-drawings)
set(icon_palette ${PROJECT_SOURCE_DIR}/data/core/xmas/entities/xmas/palette.txt)
foreach(side ${ZB_ICON_DRAWINGS})
  add_custom_command(
    OUTPUT ${icon_drawing_dir}/tree${side}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_drawing_dir}
    COMMAND artgen ${ZB_PACKAGING_DIR}/icons/tree${side}.art ${icon_drawing_dir}/tree${side}.png
    DEPENDS artgen ${ZB_PACKAGING_DIR}/icons/tree${side}.art ${icon_palette}
    COMMENT "Drawing the ${side} pixel icon")
endforeach()

set(icons)
foreach(size ${ZB_ICON_SIZES})
  set(drawing)
  foreach(side ${ZB_ICON_DRAWINGS})
    math(EXPR rest "${size} % ${side}")
    if(rest EQUAL 0)
      set(drawing ${icon_drawing_dir}/tree${side}.png)
    endif()
  endforeach()
  set(icon_dir ${ZB_PACKAGING_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${icon_dir}/zorbin-xmas.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND icongen ${drawing} ${size} ${icon_dir}/zorbin-xmas.png
    DEPENDS icongen ${drawing}
    COMMENT "Making the ${size}x${size} icon")
  list(APPEND icons ${icon_dir}/zorbin-xmas.png)
endforeach()
add_custom_target(icons ALL DEPENDS ${icons})
