# k63_add_resources(<target> <file.rc>): compiles the resource script into a
# C++ source of the target that registers the script's string table,
# dialogs, menus, accelerators and data with the framework when the
# binary loads (for the binary it ends up in). A static library's users
# keep the registration through a linker option naming its anchor symbol.
set(K63RC_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET k63rc)
  # The reading of scripts, shared with the tests that check them.
  add_library(k63rc_scripts STATIC
    ${K63RC_DIR}/rc_binary.cpp
    ${K63RC_DIR}/rc_emit.cpp
    ${K63RC_DIR}/rc_lexer.cpp
    ${K63RC_DIR}/rc_parser.cpp
    ${K63RC_DIR}/rc_preprocess.cpp
    ${K63RC_DIR}/rc_text.cpp)
  target_include_directories(k63rc_scripts PUBLIC ${K63RC_DIR})
  add_executable(k63rc ${K63RC_DIR}/main.cpp)
  target_link_libraries(k63rc PRIVATE k63rc_scripts)
endif()

function(k63_add_resources target rcfile)
  get_filename_component(rc_path ${rcfile} ABSOLUTE)
  get_filename_component(rc_name ${rcfile} NAME_WE)
  string(MAKE_C_IDENTIFIER "k63_resources_${target}_${rc_name}" anchor)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${anchor}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND k63rc
      -I ${CMAKE_SOURCE_DIR}/platform/afxui/include
      -I ${CMAKE_SOURCE_DIR}/platform/afx/include
      -I ${CMAKE_SOURCE_DIR}/platform/win/include
      -o ${out} -d ${out}.d -s ${anchor} ${rc_path}
    DEPENDS k63rc ${rc_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${rc_name}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE afx)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_options(${target} INTERFACE "LINKER:--undefined=${anchor}")
  endif()
endfunction()
