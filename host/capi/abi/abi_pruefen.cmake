# Compares BIBLIOTHEK with the ABI baseline BASIS through abidiff, looking
# only at the types of the public headers in KOEPFE. Added functions are left
# out of the comparison (they keep old callers working); any other change of
# a function, a type or a symbol fails, and abidiff's report says which.
execute_process(
  COMMAND "${ABIDIFF}" --headers-dir2 "${KOEPFE}" --no-added-syms "${BASIS}" "${BIBLIOTHEK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE bericht ERROR_VARIABLE bericht)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "libtavo_c.so differs from its ABI baseline ${BASIS} "
                      "(abidiff status ${status}):\n${bericht}")
endif()
message(STATUS "libtavo_c.so matches its ABI baseline")
