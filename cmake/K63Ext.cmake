# What the shared library K63Ext is made of: each library below is taken in
# whole, so every exported class of it is in K63Ext. A subsystem joins by
# one line here; one not built yet (no sources) is passed over. A part comes
# after the parts that link it (a library twice in a whole link is defined
# twice).
set(K63EXT_PARTS
  textcore      # settings, segments, files, word counts, tokens
  k63strings    # strings, code pages, languages
  k63views      # the segment views and shared dialogs
  k63document   # the translation document and matching
  k63exchange   # OpenTag, skeleton files, source processing
)

add_library(K63Ext SHARED ${CMAKE_SOURCE_DIR}/textcore/k63ext/module.cpp)
foreach(part ${K63EXT_PARTS})
  if(TARGET ${part})
    target_link_libraries(K63Ext PUBLIC ${part})
    # Whole, once, also where another part pulls it in (the text core
    # brings the strings).
    set_property(TARGET K63Ext PROPERTY LINK_LIBRARY_OVERRIDE_${part} WHOLE_ARCHIVE)
  endif()
endforeach()
