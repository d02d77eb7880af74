# Precompiled headers. Most of a compile here is spent reading the same
# headers again: the standard library, the platform layer's umbrella headers,
# Qt's and GoogleTest's. Each library precompiles the headers of the layer it
# builds on; test programs of one kind share one precompiled header, made
# once by a small host program.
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

# k63_precompile(<target> <set>): the target's sources start from the named
# header set, precompiled once for the target. A warning says when a
# precompiled header cannot be used (the sources then read the headers).
function(k63_precompile target set)
  if(NOT DEFINED K63_PCH_${set})
    message(FATAL_ERROR "k63_precompile: no header set '${set}'")
  endif()
  target_precompile_headers(${target} PRIVATE ${K63_PCH_${set}})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
