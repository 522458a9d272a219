# Install layout: `cmake --install build [--prefix DIR]` puts the game where a desktop expects it:
#   bin/stretchcar                                  the executable
#   share/stretchcar/                               the assets (found from the executable's folder)
#   share/applications/<app id>.desktop             the menu entry
#   share/metainfo/<app id>.metainfo.xml            the software-centre description
#   share/icons/hicolor/<size>/apps/<app id>.*      the icon (tools/appicon draws it from the car)
#   share/man/man6/stretchcar.6                     the manual page
# scripts/package.sh builds the Debian package from the same rules (executable in games/, assets in
# share/games/stretchcar, as Debian's games are laid out). The rules themselves are in dist/ and in
# tools/appicon; this file fixes the layout.
include(GNUInstallDirs)
set(STRETCHCAR_INSTALL_ASSETSDIR "${CMAKE_INSTALL_DATADIR}/stretchcar" CACHE STRING
  "Where the assets are installed, relative to the install prefix")
# The desktop's name of the game: the .desktop file, the icon and the AppStream component all carry it.
set(STRETCHCAR_APP_ID "org.stretchcar.StretchCar" CACHE STRING "Reverse-DNS application id")
# Where scripts/shots.sh's pictures are served over https (the metainfo lists them); none: no screenshots.
set(STRETCHCAR_SCREENSHOT_URL "" CACHE STRING "https base URL of the screenshots named in the metainfo")

# The executable finds its assets through this path from its own folder, so that an installed tree
# works wherever it is put (another --prefix at install time, a DESTDIR, a moved folder).
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
  OUTPUT_VARIABLE STRETCHCAR_INSTALL_FULL_BINDIR)
cmake_path(ABSOLUTE_PATH STRETCHCAR_INSTALL_ASSETSDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
  OUTPUT_VARIABLE STRETCHCAR_INSTALL_FULL_ASSETSDIR)
file(RELATIVE_PATH STRETCHCAR_ASSETS_FROM_EXECUTABLE "${STRETCHCAR_INSTALL_FULL_BINDIR}" "${STRETCHCAR_INSTALL_FULL_ASSETSDIR}")
set(icon "icons/hicolor/64x64/apps/${STRETCHCAR_APP_ID}.png")
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE datadir)
file(RELATIVE_PATH STRETCHCAR_ICON_FROM_EXECUTABLE "${STRETCHCAR_INSTALL_FULL_BINDIR}" "${datadir}/${icon}")
set(STRETCHCAR_ICON_IN_BUILD "${icon}")  # tools/appicon draws it into the build folder, beside the executable
configure_file(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.h.in ${CMAKE_BINARY_DIR}/generated/InstallLayout.h @ONLY)
