# make package: a Debian package of what cmake --install lays out, under /usr.
# Its dependencies are worked out from the libraries the program links, and
# the architecture is dpkg's own, so the package fits the machine it is built on.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_CONTACT "Vantrel <lumora@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.example.com/lumora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop editor for single-elimination tournament brackets")
# One paragraph, broken into the short lines that package tools show as they are.
set(CPACK_PACKAGE_DESCRIPTION "\
An organiser enters players (one by one, as numbered batches, or from a text
list), builds the bracket by dragging one entry onto another or all at once
(seeded or random), records winners, and follows the competition in three
views: the bracket drawing, the match order table and the result table.
Brackets are saved as XML .lmr documents; the views are exported as PNG or SVG
pictures, PDF documents or text files and printed. The interface is in English
and Chinese.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Whatever the build type, the package carries the program without its
# debugging symbols.
set(CPACK_STRIP_FILES ON)

# CPack stages the package through DESTDIR, which tells the install rules to
# leave the desktop's caches to the package system: shared-mime-info,
# desktop-file-utils and hicolor-icon-theme refresh them by file triggers
# when the package is installed or removed.
include(CPack)
