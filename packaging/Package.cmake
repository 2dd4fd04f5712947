# The Debian packages (./scripts/package runs cpack), one per install component: tunewright-cli
# (component cli) and tunewright (component gui, when the window is built). Their dependencies
# are computed by dpkg-shlibdeps from each package's own programs, so tunewright-cli needs no
# wxWidgets or GTK library.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tunewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tunewright developers")
set(CPACK_PACKAGE_CONTACT "The Tunewright developers <tunewright@example.org>")
set(CPACK_STRIP_FILES ON)

# The package's files are installed with DESTDIR under the real prefix, so the prefix the install
# rules see (and write into the menu entry) is /usr, not CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
if(TUNEWRIGHT_GUI)
    set(CPACK_COMPONENTS_ALL cli gui)
else()
    set(CPACK_COMPONENTS_ALL cli)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tunewright.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each description: the summary line, then the long description.
set(CPACK_DEBIAN_CLI_PACKAGE_NAME tunewright-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "M3U playlists of music folders from a terminal, with ID3 tag filters
tunewright-cli walks one or more music folders and writes an M3U playlist
(UTF-8, one path per line) of the audio files it finds, from a shell, a
script or cron, on a machine without a display too. Optionally it keeps only
the files whose ID3 tags (album, artist, title, year, genre) pass
regular-expression tests. It reads ID3v2.2, 2.3, 2.4 and ID3v1/1.1 tags with
a tag reader of its own that survives broken tags.

tunewright-tagdump prints the tags of files as JSON, as that reader sees
them. The package tunewright adds the window.")

# The window works without the command-line programs, but its manual page and the menu's users
# expect them beside it: recommended, so that apt installs both unless told otherwise.
set(CPACK_DEBIAN_GUI_PACKAGE_NAME tunewright)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "tunewright-cli (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GUI_DESCRIPTION
    "playlist maker for music folders, with ID3 tag filters
Tunewright walks one or more music folders and writes an M3U playlist
(UTF-8, one path per line) of the audio files it finds. Optionally it keeps
only the files whose ID3 tags (album, artist, title, year, genre) pass
regular-expression tests. It reads ID3v2.2, 2.3, 2.4 and ID3v1/1.1 tags with
a tag reader of its own that survives broken tags.

This package holds the window, its menu entry and icons. The package
tunewright-cli writes the same playlists from a terminal, a script or cron.")

include(CPack)
