# `cpack -G DEB` in the build folder packs zorbin-xmas_<version>_<arch>.deb for /usr in Debian's
# layout for games: the common files and the games component of cmake/install.cmake. Library
# dependencies are read from the executable by dpkg-shlibdeps (dpkg-dev); the font package is
# named by hand, since the game's font is a link into it.
set(CPACK_PACKAGE_NAME zorbin-xmas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zorbin's Xmas developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Christmas platform game: catch moonbugs to light the tree")
# Debian wraps the long description at 80 columns; these lines fit.
set(CPACK_PACKAGE_DESCRIPTION [=[Zorbin's Christmas lights went out, so out comes the net. Walk, jump and
swing through an endless block world of snowy ground and noise-carved caves,
catch the moonbugs hopping around Zorbin's little house, and ten catches light
the Christmas tree again.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL common games)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zorbin's Xmas maintainers <maintainers@users.noreply.c-seed-943ffc92.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)

include(CPack)
