# `cmake --install`: the programs in bin, the suite's libraries and servers
# in lib/k63, and what a desktop needs to offer them: desktop entries,
# icons and the MIME types of translation documents (.duv), workflow
# containers (.ttd) and termbases (.tdb). The editor registers the servers
# in lib/k63 for the user on its first start.
set(K63_PROGRAMS K63Subst K63TermBase k63regsvr)
set(K63_LIBRARIES afx afxui com win uniscribe K63Ext K63TM K63TBase K63Workflow K63OfficeHost ZefTools Wcbridge)
install(TARGETS ${K63_PROGRAMS} RUNTIME DESTINATION bin)
install(TARGETS ${K63_LIBRARIES} LIBRARY DESTINATION lib/k63)
install(FILES ${CMAKE_SOURCE_DIR}/doctools/officehost/quon_macro.py DESTINATION lib/k63)
# The spelling engine's lexicon files live beside the program.
install(DIRECTORY ${CMAKE_BINARY_DIR}/editor/ DESTINATION bin
        FILES_MATCHING PATTERN "SSCE*.TLX" PATTERN "SSCE*.CLX"
        PATTERN "CMakeFiles" EXCLUDE PATTERN "screenshots" EXCLUDE PATTERN "sample" EXCLUDE)

set(K63_DESKTOP ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${K63_DESKTOP}/k63subst.desktop ${K63_DESKTOP}/k63termbase.desktop
        DESTINATION share/applications)
install(FILES ${K63_DESKTOP}/k63subst.svg ${K63_DESKTOP}/k63termbase.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${K63_DESKTOP}/k63-mime.xml DESTINATION share/mime/packages)

# The install checked as a whole: into a folder of the test's own, the
# desktop files validated, and the installed editor started on the sample.
add_test(NAME InstallTest.InstalledProgramsStartAndTheirDesktopFilesAreValid
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                 ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/tests-samples/sample.duv)
# Copying the install and starting the editor under Xvfb take longer than
# a unit test.
k63_test_timeout(install_timeout 600)
set_tests_properties(InstallTest.InstalledProgramsStartAndTheirDesktopFilesAreValid PROPERTIES LABELS ui
                     TIMEOUT ${install_timeout})
