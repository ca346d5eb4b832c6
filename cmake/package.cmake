# The Debian package: `make package`, or `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonebell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vexalune)
set(CPACK_PACKAGE_CONTACT "Tonebell team <team@vexalune.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plays a text as a melody of bells")
set(CPACK_PACKAGE_DESCRIPTION
  "Tonebell reads the text file tonebell.txt from the folder it is started in\n\
and plays its characters, one after another, as tubular-bell notes on MIDI\n\
channel 1, echoing each one in its window. The tune is changed by editing the\n\
text. The notes go to an external MIDI destination (ALSA sequencer or JACK)\n\
when one exists, otherwise to a built-in FluidSynth synthesizer with a General\n\
MIDI SoundFont. The user interface is in French.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tonebell team <team@vexalune.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.vexalune.example)
# The libraries, with the versions this build needs, come from dpkg-shlibdeps;
# what the program loads by name is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfontconfig1, timgm6mb-soundfont | sf2-soundfont-gm")
# A cross build's package is of the architecture it was built for, not the
# machine's (which cpack takes by itself); dpkg-shlibdeps finds that
# architecture's libraries only with DEB_HOST_ARCH set, as
# scripts/build-package sets it.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()

include(CPack)
