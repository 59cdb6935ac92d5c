# Configures a throwaway project that adds this tree with add_subdirectory() and builds
# one of its libraries: the build must name its own files from its own project, never
# from the top of whoever includes it. Run by CTest (EmbeddedBuildCheck) with -DROOT,
# -DGENERATOR, -DCXX, -DCC and -DWORK (a scratch folder, removed when the check passes).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.16)\nproject(EmbeddingHost LANGUAGES C CXX)\nadd_subdirectory(\"${ROOT}\" kel)\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_C_COMPILER=${CC}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A project that adds the tree with add_subdirectory() does not configure:\n${output}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target BraskCore
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A project that adds the tree with add_subdirectory() does not build BraskCore:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK})
