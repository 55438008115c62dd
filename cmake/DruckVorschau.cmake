# Writes the first page of each print template, blank and filled with an
# example case, as PNG: cmake -DTAVO=... -DPLUGIN=... -DBEISPIELE=... -DZIEL=...
# -P DruckVorschau.cmake. The example cases of 2011 stand in for the other
# years with the year replaced; a year without a validation service gets
# only the empty form.
find_program(PDFTOPPM pdftoppm REQUIRED)
file(MAKE_DIRECTORY "${ZIEL}")
set(ENV{TAVO_PLUGIN} "${PLUGIN}")

function(vorschau name pdf)
  execute_process(COMMAND "${PDFTOPPM}" -png -r 72 -f 1 -l 1 -singlefile "${pdf}"
                  "${ZIEL}/${name}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftoppm failed on ${pdf}")
  endif()
  message(STATUS "print-previews: ${ZIEL}/${name}.png")
endfunction()

function(drucke name)
  execute_process(COMMAND "${TAVO}" print ${ARGN} -o "${ZIEL}/${name}.pdf"
                  RESULT_VARIABLE rc ERROR_VARIABLE meldung)
  if(rc GREATER 1)
    message(FATAL_ERROR "tavo print ${ARGN}: ${meldung}")
  endif()
  vorschau(${name} "${ZIEL}/${name}.pdf")
endfunction()

# (kind, period of the template, example case of 2011)
set(vorlagen "58|201103|ustva_monat_2011.xml" "58|201107|ustva_quartal_2011.xml"
    "57|201100|svz_anmeldung_2011.xml")
foreach(jahr 2008 2009 2010 2012 2013 2014)
  list(APPEND vorlagen "57|${jahr}00|svz_anmeldung_2011.xml" "58|${jahr}03|ustva_monat_2011.xml")
endforeach()
foreach(eintrag IN LISTS vorlagen)
  string(REPLACE "|" ";" eintrag "${eintrag}")
  list(GET eintrag 0 art)
  list(GET eintrag 1 periode)
  list(GET eintrag 2 beispiel)
  string(SUBSTRING "${periode}" 0 4 jahr)
  set(name "${art}_${periode}")
  drucke(${name}_leer --blank ${art} ${jahr} --period ${periode})
  file(READ "${BEISPIELE}/${beispiel}" fall)
  string(REPLACE "\"2011" "\"${jahr}" fall "${fall}")
  file(WRITE "${ZIEL}/${name}_fall.xml" "${fall}")
  if(jahr STREQUAL "2014")
    continue()  # no validation service for the year
  endif()
  drucke(${name}_gefuellt "${ZIEL}/${name}_fall.xml")
endforeach()
