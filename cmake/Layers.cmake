# The engine's layering, kept by the build.
#
# Every source includes headers by folder ("book/RecordBook.h"). Instead of the
# source tree's root, each folder's library puts on its include path a folder
# of its own in the build tree that holds one link, named like the folder and
# pointing to it. A library passes that path on to what links it, so a file
# sees its own folder and the folders of the libraries below it, and an include
# of any other folder fails with "No such file or directory".

set(TRAWLEX_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# Gives `target` the headers of source folder `folder` (PRIVATE unless a
# scope is given).
function(trawlex_sees target folder)
  set(scope PRIVATE)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  set(dir ${TRAWLEX_LAYER_ROOT}/${folder})
  if(NOT EXISTS ${dir}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${dir})
endfunction()

# trawlex_layer(NAME LINKS lib...): the static library trawlex_NAME of the
# sources in NAME/, linking (and seeing) the libraries named.
function(trawlex_layer name)
  cmake_parse_arguments(LAYER "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  add_library(trawlex_${name} STATIC ${sources})
  set_target_properties(trawlex_${name} PROPERTIES UNITY_BUILD ${TRAWLEX_UNITY})
  trawlex_sees(trawlex_${name} ${name} PUBLIC)
  target_link_libraries(trawlex_${name} PUBLIC ${LAYER_LINKS})
  if(TRAWLEX_FUZZ)
    # Coverage instrumentation for the code under test, not only the fuzz entry points.
    target_compile_options(trawlex_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  # What the layer sees, for the layering test: the layers below it.
  set(below)
  foreach(link ${LAYER_LINKS})
    if(link MATCHES "^trawlex_(.+)$")
      get_property(further GLOBAL PROPERTY TRAWLEX_BELOW_${CMAKE_MATCH_1})
      list(APPEND below ${CMAKE_MATCH_1} ${further})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY TRAWLEX_BELOW_${name} ${below})
  set_property(GLOBAL APPEND PROPERTY TRAWLEX_LAYERS ${name})
endfunction()

# One test per layer: a header of each layer below it (and its own) compiles
# with the layer's include path, and a header of every other layer is not
# found there.
function(trawlex_layering_tests)
  get_property(layers GLOBAL PROPERTY TRAWLEX_LAYERS)
  foreach(name ${layers})
    get_property(below GLOBAL PROPERTY TRAWLEX_BELOW_${name})
    string(REPLACE ";" "," below_text "${below}")
    string(REPLACE ";" "," layers_text "${layers}")
    add_test(NAME layering_${name}
      COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
              -DLAYER_ROOT=${TRAWLEX_LAYER_ROOT} -DLAYER=${name} -DBELOW=${below_text}
              -DLAYERS=${layers_text} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layering/${name}
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake)
  endforeach()
endfunction()
