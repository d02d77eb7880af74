# Precompiled headers. Most of a compile here is spent reading the same
# headers again: the standard library, the platform layer's umbrella headers,
# Qt's and GoogleTest's. Each library precompiles the headers of the layer it
# builds on, made once for all libraries of that layer; test programs of one
# kind share one too (see K63Testing.cmake).
#
# A header set is named by the layer:
#   std  the standard library
#   afx  std + the framework's non-window core (afx/afx.h, win/windows.h)
#   ui   afx + the framework's windows (afxui/afxwin.h)
#   qt   ui + Qt Widgets, for the window layer itself (Qt stays out of the
#        headers other code sees)
# Test programs add GoogleTest to these (see K63Testing.cmake).
set(K63_PCH_std
  <algorithm> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <map> <memory> <mutex> <set> <string> <string_view>
  <unordered_map> <utility> <vector>)
set(K63_PCH_afx ${K63_PCH_std} <win/windows.h> <afx/afx.h>)
set(K63_PCH_ui ${K63_PCH_afx} <afxui/afxwin.h>)
set(K63_PCH_qt ${K63_PCH_ui}
  <QApplication> <QEvent> <QImage> <QPainter> <QString> <QWidget>)

# What a header set needs to be read: the targets whose include folders it
# uses, and outside libraries whose definitions it must see.
set(K63_PCH_INCLUDES_afx afx)
set(K63_PCH_INCLUDES_ui afxui)
set(K63_PCH_INCLUDES_qt afxui)
set(K63_PCH_LIBS_qt Qt6::Widgets)

# Each set is precompiled once, by a small host library made here at the
# top (so no folder's own settings change it), and reused by every library
# of its set: libraries share the flags that matter for it.
foreach(set std afx ui qt)
  add_library(k63_pch_${set} OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
  foreach(used ${K63_PCH_INCLUDES_${set}})
    target_include_directories(k63_pch_${set} PRIVATE $<TARGET_PROPERTY:${used},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(k63_pch_${set} PRIVATE ${K63_PCH_LIBS_${set}})
  target_precompile_headers(k63_pch_${set} PRIVATE ${K63_PCH_${set}})
endforeach()

# k63_precompile(<target> std|afx|ui|qt): the target's sources start from
# the named header set. A warning says when a precompiled header cannot be
# used (the sources then read the headers).
function(k63_precompile target set)
  if(NOT TARGET k63_pch_${set})
    message(FATAL_ERROR "k63_precompile: no header set '${set}'")
  endif()
  target_precompile_headers(${target} REUSE_FROM k63_pch_${set})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
