# orbelia_library(<area> DEPS <targets...>)
# Builds src/<area> into the library orbelia_<area> from every source file of the folder.
function(orbelia_library area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(orbelia_${area} STATIC ${fuentes})
  target_include_directories(orbelia_${area} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(orbelia_${area} PUBLIC ${ARG_DEPS})
  orbelia_warnings(orbelia_${area})
endfunction()

function(orbelia_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ORBELIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# orbelia_test(<area> DEPS <targets...> [DB] [SCREEN])
# One test program per tests/<area> folder, from every test_*.cpp in it.
# DB: the program needs the private MariaDB (it creates and drops its own database).
function(orbelia_test area)
  cmake_parse_arguments(ARG "DB;SCREEN" "" "DEPS" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(nombre test_${area})
  add_executable(${nombre} ${fuentes})
  target_link_libraries(${nombre} PRIVATE ${ARG_DEPS} orbelia_testmain orbelia_testcommon GTest::gtest GTest::gmock)
  target_compile_definitions(${nombre} PRIVATE
    ORBELIA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(${nombre} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/common/QtImpresion.h)
  add_test(NAME ${area} COMMAND ${nombre} --gtest_brief=1)
  set(etiquetas "")
  if(ARG_DB)
    list(APPEND etiquetas db)
  endif()
  if(ARG_SCREEN)
    list(APPEND etiquetas screen)
  endif()
  set_tests_properties(${area} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       LABELS "${etiquetas}" TIMEOUT 900)
endfunction()
