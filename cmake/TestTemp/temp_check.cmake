# The two ends of a CTest run's temporary folder ($TMPDIR, set by tmpdir.cmake):
#   cmake -DSTEP=setup -P temp_check.cmake   makes it
#   cmake -DSTEP=check -P temp_check.cmake   fails naming what the tests left in it,
#                                            else removes it
set(dir "$ENV{TMPDIR}")
if(NOT dir MATCHES "/TestTmp/[^/]+$")
  message(FATAL_ERROR "TMPDIR is '${dir}', not a run's folder: run the tests with CTest")
endif()
if(STEP STREQUAL "setup")
  file(MAKE_DIRECTORY "${dir}")
elseif(STEP STREQUAL "check")
  file(GLOB left RELATIVE "${dir}" "${dir}/*" "${dir}/.*")
  if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "The tests left these in ${dir} (a failed test keeps its files):\n  ${names}")
  endif()
  file(REMOVE_RECURSE "${dir}")
else()
  message(FATAL_ERROR "STEP must be setup or check")
endif()
