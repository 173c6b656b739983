# Each library publishes only its own folder, under the path its headers are included by
# ("zb/world/world.h"): build/include/<library>/zb/world is a link to src/zb/world. A target sees
# its own headers and those of the libraries it links, so a source that includes a header of a
# library it does not link fails to compile instead of linking by luck.
function(zb_publish_headers target base dir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${base}/${dir} ${root}/${dir} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
