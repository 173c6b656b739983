# The documents that come with an installed game: the manual page and the changelog, compressed
# the way Debian ships them (gzip -9n: best compression, no name or time stamp, so that the
# same text always gives the same bytes), and the AppStream metadata with the project's ids.
find_program(ZB_GZIP gzip REQUIRED)

# Compresses SOURCE into the packaging folder as NAME.gz and appends that file to the list OUT.
function(zb_gzip_document out source name)
  set(plain ${ZB_PACKAGING_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${ZB_GZIP} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  set(${out} ${${out}} ${plain}.gz PARENT_SCOPE)
endfunction()

set(documents)
configure_file(${ZB_PACKAGING_DIR}/zorbin-xmas.6.in ${ZB_PACKAGING_BINARY_DIR}/configured/zorbin-xmas.6 @ONLY)
zb_gzip_document(documents ${ZB_PACKAGING_BINARY_DIR}/configured/zorbin-xmas.6 zorbin-xmas.6)
zb_gzip_document(documents ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog)
add_custom_target(documents ALL DEPENDS ${documents})

configure_file(${ZB_PACKAGING_DIR}/zorbin-xmas.metainfo.xml.in
               ${ZB_PACKAGING_BINARY_DIR}/${ZB_APPSTREAM_ID}.metainfo.xml @ONLY)
