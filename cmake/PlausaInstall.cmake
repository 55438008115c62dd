# Installation: libplausa.so and libtavohost.so, their public headers, the tavo
# program, a CMake package (find_package(Plausa CONFIG)) and a pkg-config file
# per library. Every path inside the installed tree is relative, so the tree
# works wherever it is copied to. Included once, after all targets exist.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PLAUSA_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Plausa")
set(PLAUSA_PLUGIN_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/plausa")

# The relative way from `von` to `nach`, two install directories given
# relative to the prefix (or absolute); empty when both are the same.
function(plausa_relativer_weg ergebnis von nach)
  if(IS_ABSOLUTE "${von}" OR IS_ABSOLUTE "${nach}")
    cmake_path(ABSOLUTE_PATH von BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    cmake_path(ABSOLUTE_PATH nach BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  else()
    set(von "/praefix/${von}")
    set(nach "/praefix/${nach}")
  endif()
  file(RELATIVE_PATH weg "${von}" "${nach}")
  string(REGEX REPLACE "/$" "" weg "${weg}")
  set(${ergebnis} "${weg}" PARENT_SCOPE)
endfunction()

# RUNPATHs: the libraries find each other in their own directory, tavo finds
# them from the program directory. The build tree keeps its own RPATHs.
plausa_relativer_weg(plausa_bin_zu_lib "${CMAKE_INSTALL_BINDIR}" "${CMAKE_INSTALL_LIBDIR}")
if(plausa_bin_zu_lib STREQUAL "")
  set(plausa_tavo_runpath "$ORIGIN")
else()
  set(plausa_tavo_runpath "$ORIGIN/${plausa_bin_zu_lib}")
endif()
set_target_properties(plausa tavohost tavo_c PROPERTIES INSTALL_RPATH "$ORIGIN")
if(TARGET tavo)
  set_target_properties(tavo PROPERTIES INSTALL_RPATH "${plausa_tavo_runpath}")
endif()

# Users of KennzahlPlan also build the host objects it works on. In the build
# tree they find its header in the source tree.
target_link_libraries(plausa INTERFACE tavohost)
target_include_directories(plausa INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/plugin>)

install(TARGETS tavohost EXPORT PlausaTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
# The C interface beside the host library; it finds the plug-in in its own
# directory.
install(TARGETS tavo_c EXPORT PlausaTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/host/capi/include/tavo_c.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(TARGETS plausa EXPORT PlausaTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${PLAUSA_PLUGIN_INCLUDEDIR}")
if(TARGET tavo)
  install(TARGETS tavo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# Headers. The host's (contract and stand-in alike) go to include/tavo, the
# value classes it exports to include/gemeinsam; the
# header of KennzahlPlan and the plug-in headers it pulls in go below
# include/plausa with their paths from plugin/, so that their own #include
# lines keep working there.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/host/include/tavo"
                  "${PROJECT_SOURCE_DIR}/host/standin/include/tavo"
                  "${PROJECT_SOURCE_DIR}/gemeinsam/include/gemeinsam"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  FILES_MATCHING PATTERN "*.h")

# The plug-in headers reached from `ARGN` (paths relative to plugin/) through
# their quoted #include lines; host and value-class headers (tavo/...,
# gemeinsam/...) end the walk.
function(plausa_plugin_kopfdateien ergebnis)
  set(offen ${ARGN})
  set(gefunden)
  while(offen)
    list(POP_FRONT offen kopf)
    if(kopf IN_LIST gefunden)
      continue()
    endif()
    set(datei "${PROJECT_SOURCE_DIR}/plugin/${kopf}")
    if(NOT EXISTS "${datei}")
      if(NOT EXISTS "${PROJECT_SOURCE_DIR}/host/include/${kopf}" AND
         NOT EXISTS "${PROJECT_SOURCE_DIR}/gemeinsam/include/${kopf}")
        message(WARNING "PlausaInstall: header \"${kopf}\" is neither in plugin/ nor in "
                        "host/include/ nor in gemeinsam/include/; it is not installed")
      endif()
      continue()
    endif()
    list(APPEND gefunden "${kopf}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${datei}")
    file(STRINGS "${datei}" zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(zeile IN LISTS zeilen)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" eingebunden
             "${zeile}")
      list(APPEND offen "${eingebunden}")
    endforeach()
  endwhile()
  set(${ergebnis} "${gefunden}" PARENT_SCOPE)
endfunction()

plausa_plugin_kopfdateien(plausa_oeffentliche_kopfdateien kennzahl/kennzahl_plan.h)
foreach(kopf IN LISTS plausa_oeffentliche_kopfdateien)
  get_filename_component(unterordner "${kopf}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/plugin/${kopf}"
          DESTINATION "${PLAUSA_PLUGIN_INCLUDEDIR}/${unterordner}")
endforeach()

# The CMake package: Plausa::plausa, Plausa::tavohost and Plausa::tavo_c,
# relocatable.
install(EXPORT PlausaTargets NAMESPACE Plausa:: DESTINATION "${PLAUSA_CMAKE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/PlausaConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/PlausaConfig.cmake"
  INSTALL_DESTINATION "${PLAUSA_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/PlausaConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/PlausaConfig.cmake"
              "${PROJECT_BINARY_DIR}/PlausaConfigVersion.cmake"
        DESTINATION "${PLAUSA_CMAKE_DIR}")
# The same package in the build tree (-DCMAKE_PREFIX_PATH=build), its targets
# pointing at the build tree's libraries and the source tree's headers.
export(EXPORT PlausaTargets NAMESPACE Plausa:: FILE "${PROJECT_BINARY_DIR}/PlausaTargets.cmake")

# pkg-config files; the prefix is found from the file's own place.
set(PLAUSA_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${PLAUSA_PKGCONFIG_DIR}")
  set(PLAUSA_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  plausa_relativer_weg(plausa_pc_zum_praefix "${PLAUSA_PKGCONFIG_DIR}" ".")
  set(PLAUSA_PC_PREFIX "\${pcfiledir}/${plausa_pc_zum_praefix}")
endif()
foreach(verzeichnis LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${verzeichnis}}")
    set(PLAUSA_PC_${verzeichnis} "${CMAKE_INSTALL_${verzeichnis}}")
  else()
    set(PLAUSA_PC_${verzeichnis} "\${prefix}/${CMAKE_INSTALL_${verzeichnis}}")
  endif()
endforeach()
foreach(pc plausa tavohost tavo_c)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in" "${PROJECT_BINARY_DIR}/${pc}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${pc}.pc" DESTINATION "${PLAUSA_PKGCONFIG_DIR}")
endforeach()
