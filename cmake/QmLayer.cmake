# qm_layer(<target> <folder> [DEPENDS <targets>...] [LINKS <other libraries>...] [EXCLUDE <regex>...]
#          [FILES <files under folder>...])
# Makes one layer's static library from every source under <folder> and links exactly what DEPENDS and LINKS
# give. FILES, when given, takes only those files of the folder. The layer table in the top CMakeLists.txt is the only place that says what a layer may use.
function(qm_layer target folder)
  cmake_parse_arguments(L "" "" "DEPENDS;LINKS;EXCLUDE;FILES" ${ARGN})
  if(L_FILES)
    list(TRANSFORM L_FILES PREPEND "${PROJECT_SOURCE_DIR}/${folder}/" OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
  endif()
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${L_DEPENDS} ${L_LINKS})
  else()
    # A layer of headers only (a feature folder whose sources have not come yet).
    add_library(${target} INTERFACE ${sources})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPENDS} ${L_LINKS})
  endif()
endfunction()
