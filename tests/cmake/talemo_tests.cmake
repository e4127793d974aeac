# The one way a test folder registers a GoogleTest executable with CTest:
# each case becomes a CTest test of its own.
#
# The case values stay out of the CTest names (NO_PRETTY_VALUES): gtest
# prints a value without a PrintTo as its raw bytes, pointers included, so
# such a name would change from one build to the next and run to hundreds
# of characters. A parameterised case is named by its index or by the name
# its instantiation gives it; gtest's own output still shows the value
# through the case type's PrintTo. Listing the cases runs the executable,
# which under the sanitizers on a loaded machine can take longer than the
# 5 s gtest_discover_tests allows by default. Further arguments go on to
# gtest_discover_tests (PROPERTIES TIMEOUT 60, say).
function(talemo_discover_tests target)
  # Every test folder reaches the shared helpers as tests/common/...
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${ARGN})
endfunction()
