# Windows additions to the programs: icon, version and manifest (UTF-8 code
# page), the GUI subsystem for the game, OpenAL32.dll beside every program,
# and a wrapper that starts the game under Wine for the script tests.
set(VT_WINDOWS_RC ${CMAKE_SOURCE_DIR}/src/platform/windows/vantorra.rc)
target_sources(vantorra PRIVATE ${VT_WINDOWS_RC})
target_link_options(vantorra PRIVATE -mwindows)

set(VT_WINDOWS_PROGRAMS vantorra)
if(VT_TESTS)
  target_sources(vantorra_tests PRIVATE ${VT_WINDOWS_RC})
  list(APPEND VT_WINDOWS_PROGRAMS vantorra_tests)
endif()
foreach(p ${VT_WINDOWS_PROGRAMS})
  add_custom_command(TARGET ${p} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VT_WINDOWS_PREFIX}/bin/OpenAL32.dll $<TARGET_FILE_DIR:${p}>)
endforeach()

file(GENERATE OUTPUT ${VT_SCRIPT_GAME}
  CONTENT "#!/bin/sh\nexec ${CMAKE_CROSSCOMPILING_EMULATOR} \"$<TARGET_FILE:vantorra>\" \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Memory figures for the tools and tests; sockets for the tests' stand-in
# service.
target_link_libraries(vt_core PUBLIC psapi ws2_32)

# Under Wine, SDL's window comes from its Windows driver.
if(VT_TESTS)
  set_tests_properties(script.smoke_window PROPERTIES ENVIRONMENT SMOKE_VIDEODRIVER=windows)
endif()
