# The Debian package, made by CPack: `cpack` in the build folder gives
# stemning_<version>_amd64.deb there. Dependencies are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stemning)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quorvale)
set(CPACK_PACKAGE_CONTACT "Quorvale <stemning@quorvale.dk>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hear and see how harmonics shape a tone")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small program for the classroom. Set sine and cosine weights for the\n"
    "fundamental and 13 upper harmonics, or load a sawtooth, square, triangle or\n"
    "sine recipe, and watch two periods of the resulting waveform. Play the tone\n"
    "alone, a major triad in just intonation or one in equal temperament, with a\n"
    "detuned partner for every voice so that beats can be heard. Sounds can be\n"
    "saved as WAV files, also from the command line. The user interface is Danish.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvale <stemning@quorvale.dk>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the font the window is laid out in, a sans-serif face that fontconfig
# chooses for the menus, dialogs and the guide, Qt's Danish texts; recommended: Qt's Wayland
# platform and the icon's SVG support.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6svg6")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
