# Installing Lumora like a desktop game (FHS layout under any prefix):
#
#   bin/lumora
#   share/lumora/                       the generated assets (voices, music, pictures, fonts,
#                                       shape files) and the privacy-policy page
#   share/applications/<id>.desktop     the menu entry
#   share/metainfo/<id>.metainfo.xml    AppStream metadata
#   share/icons/hicolor/                the icon as SVG and PNG at the usual sizes
#   share/man/man6/lumora.6             the manual page
#
# The program finds its data from its own place (bin/../share/lumora), so a copy installed
# with `cmake --install BUILD --prefix DIR` plays wherever DIR is.

include(GNUInstallDirs)

set(LUMORA_APP_ID "org.lumora.Lumora")
set(LUMORA_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/lumora")

# The engine's asset resolver: where the installed data lies relative to the program, and the
# build's own asset folder. Set on that one file, so a changed prefix rebuilds only it.
file(RELATIVE_PATH _data_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/lumora")
set_property(SOURCE engine/app/asset_resolver.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             LUMORA_DATA_FROM_BIN="${_data_from_bin}")
if(LUMORA_FIND_BUILD_ASSETS)
  set_property(SOURCE engine/app/asset_resolver.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               LUMORA_BUILD_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
endif()
set_property(SOURCE app/help.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             LUMORA_VERSION="${PROJECT_VERSION}")

install(TARGETS lumora RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/data/lumora.6"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(_data_out "${CMAKE_BINARY_DIR}/data")
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/data/lumora.desktop.in"
               "${_data_out}/${LUMORA_APP_ID}.desktop" @ONLY)
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/data/lumora.metainfo.xml.in"
               "${_data_out}/${LUMORA_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${_data_out}/${LUMORA_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_data_out}/${LUMORA_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The icon: the logo's sun, as SVG and rasterised at the usual sizes.
set(_icon_svg "${CMAKE_CURRENT_SOURCE_DIR}/assets/art/logo.svg")
install(FILES "${_icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${LUMORA_APP_ID}.svg")
if(TARGET lumora_cards)
  set(_icon_pngs)
  foreach(size 16 24 32 48 64 128 256 512)
    set(_png "${_data_out}/icons/${size}x${size}/${LUMORA_APP_ID}.png")
    add_custom_command(OUTPUT "${_png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_data_out}/icons/${size}x${size}"
      COMMAND lumora_cards svg "${_icon_svg}" "${_png}" ${size} ${size}
      DEPENDS lumora_cards "${_icon_svg}" VERBATIM)
    list(APPEND _icon_pngs "${_png}")
    install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  add_custom_target(icons ALL DEPENDS ${_icon_pngs})
endif()

# The generated assets, as the build folder holds them.
if(LUMORA_ASSETS)
  install(DIRECTORY "${LUMORA_ASSET_DIR}/" DESTINATION "${LUMORA_DATA_INSTALL_DIR}")
endif()

# AppStream's own check of the metadata, where appstreamcli is installed.
find_program(LUMORA_APPSTREAMCLI appstreamcli)
if(LUMORA_APPSTREAMCLI)
  add_test(NAME metainfo_validates
           COMMAND "${LUMORA_APPSTREAMCLI}" validate --no-net --explain
                   "${_data_out}/${LUMORA_APP_ID}.metainfo.xml")
endif()
find_program(LUMORA_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(LUMORA_DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_validates
           COMMAND "${LUMORA_DESKTOP_FILE_VALIDATE}" "${_data_out}/${LUMORA_APP_ID}.desktop")
endif()
