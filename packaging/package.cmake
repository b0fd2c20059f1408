# cpack -G DEB: a Debian package of the installation under /usr. dpkg-shlibdeps finds the
# libraries' packages; what the programs load without linking it is named here: the Qt
# platform plugins, and the fonts that the boards and texts are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavik)
set(CPACK_PACKAGE_VENDOR "Tavik developers")
set(CPACK_PACKAGE_CONTACT "Tavik developers <tavik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "view and edit 64-bit words as chess boards")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tavik shows a 64-bit word as a chess board (a1 = bit 0, h8 = bit 63) under\n"
    "eight square mappings and five data types, with shifts, flips, lane\n"
    "arithmetic and logic. tavik-cli puts the same engine on the command line,\n"
    "and a gdb command prints the words of a program being debugged as boards.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TAVIK_HAVE_QT)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine, fonts-liberation2, fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gdb")
include(CPack)
