# The Debian package (./scripts/package runs cpack): the install rules above, under /usr, with
# its dependencies computed by dpkg-shlibdeps from the program's linked libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tunewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tunewright developers")
set(CPACK_PACKAGE_CONTACT "The Tunewright developers <tunewright@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "playlist maker for music folders, with ID3 tag filters")
set(CPACK_STRIP_FILES ON)

# The package's files are installed with DESTDIR under the real prefix, so the prefix the install
# rules see (and write into the menu entry) is /usr, not CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tunewright.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tunewright walks one or more music folders and writes an M3U playlist
(UTF-8, one path per line) of the audio files it finds. Optionally it keeps
only the files whose ID3 tags (album, artist, title, year, genre) pass
regular-expression tests. It reads ID3v2.2, 2.3, 2.4 and ID3v1/1.1 tags with
a tag reader of its own that survives broken tags. Besides the window,
tunewright-cli writes the same playlists from a terminal, a script or cron.")

include(CPack)
