# The checks the build enforces on the tree, run by CTest: library layers and folders
# (LayerCheck), public headers that compile alone (HeaderCheck), the format
# (FormatCheck) and the tree built inside another project (EmbeddedBuildCheck).
# kel_add_tree_checks() is called once, after every module is added.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(kel_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kel_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# One line per library and executable: name, type, folder, sources, linked libraries.
function(kel_write_link_graph file targets)
  set(text "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "_LIBRARY$|^EXECUTABLE$")
      continue()
    endif()
    get_target_property(skip ${t} KEL_NO_LAYER)
    if(skip)
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    set(sources "")
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(sources ${t} SOURCES)
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${t} INTERFACE_LINK_LIBRARIES)
    foreach(list_var sources links interface_links)
      if(NOT ${list_var})
        set(${list_var} "")
      endif()
    endforeach()
    string(APPEND text "${t}\t${type}\t${dir}\t${sources}\t${links};${interface_links}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

function(kel_add_tree_checks)
  kel_collect_targets(${PROJECT_SOURCE_DIR} targets)

  set(graph ${PROJECT_BINARY_DIR}/KelLinkGraph.txt)
  set(layers ${PROJECT_SOURCE_DIR}/cmake/KelLayers.txt)
  kel_write_link_graph(${graph} "${targets}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layers})
  add_test(NAME LayerCheck
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/layer_check.py
            ${layers} ${graph} ${PROJECT_SOURCE_DIR})
  set_tests_properties(LayerCheck PROPERTIES TIMEOUT 30)
  # The checks themselves, on a damaged scratch project.
  add_test(NAME TreeChecksTest
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/Test/tree_checks_test.py
            --cmake ${CMAKE_COMMAND} --cxx ${CMAKE_CXX_COMPILER} --generator ${CMAKE_GENERATOR})
  set_tests_properties(TreeChecksTest PROPERTIES TIMEOUT 600)

  # The tree inside another project: configured there and one library built.
  add_test(NAME EmbeddedBuildCheck
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DGENERATOR=${CMAKE_GENERATOR}
            -DCXX=${CMAKE_CXX_COMPILER} -DCC=${CMAKE_C_COMPILER} -DWORK=${PROJECT_BINARY_DIR}/EmbeddedBuildCheck
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_check.cmake)
  set_tests_properties(EmbeddedBuildCheck PROPERTIES TIMEOUT 900)

  # The trees of the header and format checks: the top folders KelLayers.txt names.
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/layer_check.py --roots ${layers}
    OUTPUT_VARIABLE roots ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake/KelLayers.txt cannot be read: ${error}")
  endif()

  # Every header outside Test/ and Bench/ compiles as the only include of a source,
  # with the include folders of every library of ours.
  set(headers "")
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${root}/*.h)
    list(APPEND headers ${found})
  endforeach()
  list(FILTER headers EXCLUDE REGEX "(^|/)(Test|Bench)/")
  set(check_sources "")
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "[/.]" "_" stem ${header})
    set(source ${PROJECT_BINARY_DIR}/HeaderCheck/${stem}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${PROJECT_SOURCE_DIR}/${header}\"\n")
    list(APPEND check_sources ${source})
  endforeach()
  add_library(KelHeaderCheck OBJECT EXCLUDE_FROM_ALL ${check_sources})
  set_target_properties(KelHeaderCheck PROPERTIES KEL_NO_LAYER TRUE)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC|SHARED|INTERFACE)_LIBRARY$")
      target_link_libraries(KelHeaderCheck PRIVATE ${t})
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        # The library's own folders too, for its internal headers.
        target_include_directories(KelHeaderCheck PRIVATE $<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>)
      endif()
    endif()
  endforeach()
  kel_warnings(KelHeaderCheck)
  add_test(NAME HeaderCheck
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target KelHeaderCheck)
  set_tests_properties(HeaderCheck PROPERTIES TIMEOUT 900)

  # The format of every C++ file of ours, against the root .clang-format.
  find_program(KEL_CLANG_FORMAT clang-format)
  if(KEL_CLANG_FORMAT)
    add_test(NAME FormatCheck
      COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${KEL_CLANG_FORMAT} -DROOT=${PROJECT_SOURCE_DIR}
              "-DROOTS=${roots}" -P ${PROJECT_SOURCE_DIR}/cmake/format_check.cmake)
    set_tests_properties(FormatCheck PROPERTIES TIMEOUT 600)
  else()
    message(WARNING "clang-format not found: the format check is not run")
  endif()
endfunction()
