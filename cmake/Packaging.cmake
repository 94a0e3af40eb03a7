# What `cmake --install` puts where, and the Debian package CPack makes of it: both
# programs, the desktop entry, the library file type, the icon, the software-centre
# listing, the manual pages, bash completion and the package's documents. Tests,
# benchmarks and fuzz targets are not installed.
if(ZIL_CORE_ONLY)
  return()
endif()

include(GNUInstallDirs)

set(ZIL_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(ZIL_GENERATED_DATA_DIR ${PROJECT_BINARY_DIR}/data)
set(ZIL_APPSTREAM_ID org.example.ziledit)
set(ZIL_HOMEPAGE https://ziledit.example.org/)
set(ZIL_MAINTAINER "ziledit team <ziledit@example.org>")

# Files that carry the version are configured from it, so it is set in one place.
set(ZIL_MAN_PAGES ${ZIL_GENERATED_DATA_DIR}/ziledit.1 ${ZIL_GENERATED_DATA_DIR}/zil.1)
foreach(page IN LISTS ZIL_MAN_PAGES)
  get_filename_component(name ${page} NAME)
  configure_file(${ZIL_DATA_DIR}/man/${name}.in ${page} @ONLY)
endforeach()
set(ZIL_METAINFO ${ZIL_GENERATED_DATA_DIR}/${ZIL_APPSTREAM_ID}.metainfo.xml)
configure_file(${ZIL_DATA_DIR}/${ZIL_APPSTREAM_ID}.metainfo.xml.in ${ZIL_METAINFO} @ONLY)
set(ZIL_CHANGELOG ${ZIL_GENERATED_DATA_DIR}/changelog)
configure_file(${ZIL_DATA_DIR}/debian/changelog.in ${ZIL_CHANGELOG} @ONLY)

# Manual pages and the changelog are installed compressed, as Debian wants them;
# -n leaves out the name and time, so the same sources give the same bytes.
find_program(ZIL_GZIP gzip REQUIRED)
set(ZIL_COMPRESSED_DOCS)
foreach(doc IN LISTS ZIL_MAN_PAGES ZIL_CHANGELOG)
  add_custom_command(OUTPUT ${doc}.gz
    COMMAND ${ZIL_GZIP} -9nkf ${doc}
    DEPENDS ${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND ZIL_COMPRESSED_DOCS ${doc}.gz)
endforeach()
add_custom_target(zil-docs ALL DEPENDS ${ZIL_COMPRESSED_DOCS})

install(TARGETS ziledit zil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZIL_DATA_DIR}/ziledit.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZIL_DATA_DIR}/ziledit-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ziledit.xml)
install(FILES ${ZIL_DATA_DIR}/icons/ziledit.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 128 256)
  install(FILES ${ZIL_DATA_DIR}/icons/ziledit-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ziledit.png)
endforeach()
install(FILES ${ZIL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZIL_GENERATED_DATA_DIR}/ziledit.1.gz ${ZIL_GENERATED_DATA_DIR}/zil.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZIL_DATA_DIR}/zil.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zil)
install(FILES ${ZIL_DATA_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${ZIL_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (`make deb`): ziledit_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ziledit)
set(CPACK_PACKAGE_VENDOR "ziledit team")
set(CPACK_PACKAGE_CONTACT ${ZIL_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${ZIL_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for libraries of paletted sprite images")
# Lines are broken here: CPack keeps them as they are and Debian wants them under 80.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ziledit edits image libraries: one 256-colour palette plus an ordered list\n"
    "of 8-bit paletted images, each with two signed drawing offsets, kept on\n"
    "disk as a .ZIL library file with a .ZIX index file beside it. Artists fill\n"
    "libraries from bitmap and PNG files, set each sprite's offsets against guide\n"
    "lines and play runs of frames of several libraries layered as an animation.\n"
    "\n"
    "The package also holds zil, a command that does the same library work from\n"
    "scripts and asset pipelines: import, export, palettes, offsets, trimming,\n"
    "sprite sheets and animated GIF files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZIL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZIL_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps; the Korean font the windows
# draw their texts with is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-nanum)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
