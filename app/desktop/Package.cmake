# The packages of the installed tree, made by cpack (scripts/package): a Debian package that
# installs under /usr, and a .tar.gz of the same tree that plays from wherever it is unpacked.
# Both hold gulpo stripped of its symbols.
set(CPACK_PACKAGE_NAME gulpo)
set(CPACK_PACKAGE_VENDOR "The Gulpo developers")
set(GULPO_PACKAGE_MAINTAINER "The Gulpo developers <gulpo@example.org>"
    CACHE STRING "The Debian package's maintainer, NAME <EMAIL>")
set(CPACK_PACKAGE_CONTACT ${GULPO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "casual 3D game: feed the hungry character the healthy food riding past")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A seated character waits at the end of a conveyor belt while food rides past, and\n"
    "each tap fires a pusher that feeds it. Healthy food fattens it and earns coins, junk\n"
    "food makes it vomit, and too much junk loses the level. A won level ends on a weigher\n"
    "whose arrow multiplies the level's coins.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME gulpo-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries gulpo links (GLFW, OpenAL, SQLite, GL, the C++ runtime), found by dpkg-shlibdeps;
# the fonts travel in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
