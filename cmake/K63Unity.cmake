# Unity (jumbo) builds: the sources of a target are compiled a few at a
# time as one, so the headers they share are read and their inline code
# generated once per batch instead of once per file.
#
# The libraries and tools listed here are built so, and every test program
# (k63_add_test). Two files of one batch must not define the same
# file-local name (a static function, an anonymous-namespace helper) or
# leave a macro or using-directive behind for the next file. To opt a
# library in, build it so first (cmake -DK63_UNITY_TRY="<target>;..."), then
# add its name here, one line. A file that cannot join its batch is left out
# in its target's K63_UNITY_ALONE_<target> list below.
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
  uniscribe
  spell
  tmengine
  k63views
  k63document
  k63exchange
  zeftools_classes
  k63termbaseui
  termbasedb
  tbcontrols
  tbserverengine
  termbaseexchange
  termbaseexchangeui
  # tools
  k63rc_scripts
  wcbridge_tablegen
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
set(K63_UNITY_ALONE_k63document
  document/automatch/src/amparse.cpp
  document/doccore/src/segcount.cpp
  document/segsplit/src/segsplit.cpp
  document/termapply/src/termapply.cpp
  document/tmclient/src/tmclient.cpp
  document/tmclient/src/tmclient_browse.cpp
  document/tmformat/src/simple_segments.cpp
  document/tmformat/src/validate_strings.cpp
)
set(K63_UNITY_ALONE_k63exchange
  exchange/source/src/otfload.cpp
  exchange/source/src/t4win.cpp
  exchange/trados/src/mifcodes.cpp
  exchange/trados/src/rtfsegment.cpp
  exchange/trados/src/tagsubst.cpp
  exchange/writer/src/otftext.cpp
)
set(K63_UNITY_ALONE_k63termbaseui
  termbase/ui/src/tbfilterdlg.cpp
)
set(K63_UNITY_ALONE_k63views
  views/colours/src/select_colours_dialog.cpp
  views/filetree/src/tradoslistdlg.cpp
  views/layout/src/scribe_shape.cpp
  views/resultpanes/src/srcdiffbar.cpp
  views/resultpanes/src/tmview.cpp
  views/sourceview/src/scribeview.cpp
  views/sourceview/src/sourceview_cells.cpp
  views/sourceview/src/sourceview_clip.cpp
  views/sourceview/src/sourceview_fmtpaint.cpp
  views/sourceview/src/sourceview_ime.cpp
  views/sourceview/src/sourceview_input.cpp
  views/sourceview/src/sourceview_select.cpp
  views/sourceview/src/sourceview_tips.cpp
  views/sourceview/src/sourceview_words.cpp
  views/transview/src/tranview.cpp
  views/transview/src/tranview_format.cpp
  views/transview/src/tranview_lock.cpp
  views/transview/src/tranview_spell.cpp
  views/transview/src/tranview_spell_run.cpp
  views/transview/src/tranview_typing.cpp
)
set(K63_UNITY_ALONE_k63views_sourceview_tests
  views/sourceview/tests/clipboard_test.cpp
  views/sourceview/tests/dragdrop_test.cpp
  views/sourceview/tests/geometry_test.cpp
  views/sourceview/tests/ime_test.cpp
  views/sourceview/tests/selection_test.cpp
)
set(K63_UNITY_ALONE_termbasedb
  termbase/db/src/tb_search_query.cpp
)
set(K63_UNITY_ALONE_termbaseexchange
  termbase/exchange/src/legacy_convert.cpp
  termbase/exchange/src/multiterm_backup_import.cpp
  termbase/exchange/src/multiterm_backup_map.cpp
)
set(K63_UNITY_ALONE_termbaseexchangeui
  termbase/exchange/ui/src/export_choice_pages.cpp
  termbase/exchange/ui/src/export_finished_page.cpp
  termbase/exchange/ui/src/import_end_pages.cpp
  termbase/exchange/ui/src/import_load_page.cpp
  termbase/exchange/ui/src/import_sheet.cpp
  termbase/exchange/ui/src/import_text_pages.cpp
  termbase/exchange/ui/src/import_text_subs_page.cpp
  termbase/exchange/ui/src/import_trados_page.cpp
  termbase/exchange/ui/src/tabdelimgrid.cpp
  termbase/exchange/ui/src/trados_initial_page.cpp
)
set(K63_UNITY_ALONE_tmengine
  tmserver/src/filters/tm_filter_methods.cpp
  tmserver/src/maintenance/tm_compact.cpp
  tmserver/src/recordsets/tm_datasets.cpp
  tmserver/src/recordsets/tm_namesets.cpp
  tmserver/src/recordsets/tm_systemsets.cpp
  tmserver/src/retrieval/tm_lookup.cpp
  tmserver/src/retrieval/tm_score.cpp
  tmserver/src/store/tm_store_rows.cpp
  tmserver/src/store/tm_update_cursors.cpp
  tmserver/src/upgrade/tm_upgrade_108.cpp
  tmserver/src/upgrade/tm_upgrade_109.cpp
  tmserver/src/wordtree/tmwordlist_output.cpp
)
set(K63_UNITY_ALONE_uniscribe
  platform/uniscribe/src/script_table.cpp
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
set(K63_UNITY_ALONE_zeftools_classes
  doctools/src/htmlvalidate/cls_html_validate.cpp
  doctools/src/htmlvalidate/html_checker.cpp
  doctools/src/mif/mif_insets.cpp
  doctools/src/office/office_xml_converter.cpp
)
set(K63_UNITY_ALONE_zeftools_tests
  doctools/tests/mif_test.cpp
)
set(K63_UNITY_ALONE_k63document_opentag_tests
  document/opentag/tests/substdoc_trados_test.cpp
)
set(K63_UNITY_ALONE_k63views_filetree_tests
  views/filetree/tests/file_tree_test.cpp
)
set(K63_UNITY_ALONE_k63views_layout_tests
  views/layout/tests/runlist_test.cpp
)
set(K63_UNITY_ALONE_k63views_optionsdlg_tests
  views/optionsdlg/tests/small_dialogs_test.cpp
  views/optionsdlg/tests/word_count_dialog_test.cpp
)
set(K63_UNITY_ALONE_k63views_transview_tests
  views/transview/tests/clipboard_test.cpp
  views/transview/tests/drop_test.cpp
  views/transview/tests/fmtpaste_test.cpp
  views/transview/tests/ime_test.cpp
  views/transview/tests/lock_test.cpp
  views/transview/tests/pens_test.cpp
  views/transview/tests/spell_test.cpp
  views/transview/tests/typing_test.cpp
)
set(K63_UNITY_ALONE_k63exchange_trados_tests
  exchange/trados/tests/printrtf_test.cpp
  exchange/trados/tests/tagsubst_test.cpp
)
set(K63_UNITY_ALONE_termbasedb_tests
  termbase/db/tests/filters_test.cpp
  termbase/db/tests/navigation_test.cpp
  termbase/db/tests/tables_test.cpp
  termbase/db/tests/terms_test.cpp
)
set(K63_UNITY_ALONE_termbaseexchangeui_tests
  termbase/exchange/ui/tests/export_wizard_test.cpp
  termbase/exchange/ui/tests/import_wizard_test.cpp
)
set(K63_UNITY_ALONE_tbcontrols_tests
  termbase/ui/controls/tests/ueditctrl_layout_test.cpp
  termbase/ui/controls/tests/ueditctrl_test.cpp
  termbase/ui/controls/tests/unicodelistbox_test.cpp
  termbase/ui/controls/tests/uniscribetext_test.cpp
  termbase/ui/controls/tests/ustaticctrl_test.cpp
)
set(K63_UNITY_ALONE_tbconcept_tests
  termbase/ui/concept/tests/simpleconceptobject_test.cpp
)
set(K63_UNITY_ALONE_tbserver_tests
  termbase/server/tests/server_test.cpp
  termbase/server/tests/termindex_test.cpp
  termbase/server/tests/termmatch_test.cpp
)
set(K63_UNITY_ALONE_k63termbaseui_tests
  termbase/ui/tests/edit_commands_test.cpp
  termbase/ui/tests/find_test.cpp
  termbase/ui/tests/layout_language_test.cpp
  termbase/ui/tests/view_test.cpp
  termbase/ui/tests/wizards_test.cpp
)

get_property(K63_UNITY_TESTS GLOBAL PROPERTY K63_UNITY_TESTS)
foreach(target ${K63_UNITY_TARGETS} ${K63_UNITY_TESTS})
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
