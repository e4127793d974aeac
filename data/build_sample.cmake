# Builds the user guide database in the build tree's data directory. Run by
# the build with -DTAL_CRE=... -DDIR=...; the builder runs without a screen
# because its input and output are not a terminal here.
execute_process(
  COMMAND ${TAL_CRE} --description "Talemo user guide" TALEMO
  WORKING_DIRECTORY ${DIR}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "TAL_CRE could not build the user guide (${status}):\n${err}")
endif()
