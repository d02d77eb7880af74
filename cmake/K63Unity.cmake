# Unity (jumbo) builds: the sources of a target are compiled a few at a
# time as one, so the headers they share are read and their inline code
# generated once per batch instead of once per file.
#
# Only the targets listed here are built so, each checked to build and pass
# its tests that way: two files of one target must not define the same
# file-local name (a static function, an anonymous-namespace helper) or
# leave a macro or using-directive behind for the next file. To opt a
# target in, build it so first (cmake -DK63_UNITY_TRY="<target> ..."), then
# add its name here, one line. A file that cannot join its batch is left out
# with set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
set(K63_UNITY_TARGETS
  ${K63_UNITY_TRY}
)

foreach(target ${K63_UNITY_TARGETS})
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endforeach()
