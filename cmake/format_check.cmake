# cmake -DCLANG_FORMAT=<path> -DROOT=<source tree> -DROOTS=<top folders> -P format_check.cmake
# Fails when a C++ file of the given top folders of the tree differs from what the root
# .clang-format makes of it.
set(files "")
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE found ${ROOT}/${root}/*.cpp ${ROOT}/${root}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror --ferror-limit=1 ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Files differ from the format of .clang-format (run clang-format -i on them)")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted")
