# Unity (jumbo) builds: the sources of a target are compiled a few at a
# time as one, so the headers they share are read and their inline code
# generated once per batch instead of once per file.
#
# Only the targets listed here are built so, each checked to build and pass
# its tests that way: two files of one target must not define the same
# file-local name (a static function, an anonymous-namespace helper) or
# leave a macro or using-directive behind for the next file. To opt a
# target in, build it so first (cmake -DK63_UNITY_TRY="<target>;..."), then
# add its name here, one line. A file that cannot join its batch is left out
# with set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
set(K63_UNITY_TARGETS
  # libraries
  afx
  com
  dao
  storage
  k63strings
  textcore
  k63editor
  # The largest libraries: each of their files read the same framework, Qt
  # and standard headers and made the same inline code again.
  afxui
  win
  # tools
  k63rc_scripts
  wcbridge_tablegen
  # test programs
  afx_coll_tests
  afx_core_tests
  afxui_tests
  com_tests
  dao_tests
  k63editor_tests
  k63views_cpdlg_tests
  storage_tests
  textcore_tests
  textcore_docfiles_tests
  textcore_files_tests
  textcore_langs_tests
  textcore_segments_tests
  textcore_tokens_tests
  textcore_wordcount_tests
  tmserver_browse_tests
  tmserver_conditions_tests
  tmserver_duplicates_tests
  tmserver_engine_tests
  tmserver_filters_tests
  tmserver_index_tests
  tmserver_maintenance_tests
  tmserver_memory_tests
  tmserver_retrieval_tests
  tmserver_server_tests
  tmserver_store_tests
  tmserver_transfer_tests
  tmserver_ui_tests
  tmserver_upgrade_tests
  tmserver_usage_tests
  tmserver_wordtree_tests
  wcbridge_test
  win_base_tests
  win_codepages_tests
  ${K63_UNITY_TRY}
)

# Files that define a file-local name (a helper, a constant, a test's
# stand-in type) that another file of their target defines too: each is
# compiled on its own rather than renamed. K63_UNITY_ALONE_<target>, paths
# from the source folder.
set(K63_UNITY_ALONE_afxui
  platform/afxui/src/controls/list_view.cpp
  platform/afxui/src/controls/listbox.cpp
  platform/afxui/src/controls/static.cpp
  platform/afxui/src/controls/tree_view.cpp
  platform/afxui/src/core/menu_core.cpp
  platform/afxui/src/core/modal_windows.cpp
  platform/afxui/src/core/window_record.cpp
  platform/afxui/src/drawing/gdi_shapes.cpp
  platform/afxui/src/framework/controls.cpp
  platform/afxui/src/framework/modal_focus.cpp
  platform/afxui/src/framework/ole_dragdrop.cpp
)
set(K63_UNITY_ALONE_win
  platform/win/src/format_message.cpp
  platform/win/src/nls_collate.cpp
  platform/win/src/nls_compare.cpp
  platform/win/src/nls_crtlocale.cpp
  platform/win/src/nls_ctype.cpp
  platform/win/src/nls_lcmap.cpp
  platform/win/src/nls_localeinfo.cpp
  platform/win/src/registry_format.cpp
  platform/win/src/replace_file.cpp
)

foreach(target ${K63_UNITY_TARGETS})
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(DEFINED K63_UNITY_ALONE_${target})
      list(TRANSFORM K63_UNITY_ALONE_${target} PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
      set_source_files_properties(${alone} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    # A test fixture in an anonymous namespace is fine in its own file; in
    # a batch GCC takes the file for a header and warns.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endforeach()
