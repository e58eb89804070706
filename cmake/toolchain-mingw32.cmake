# 32-bit Windows with MinGW-w64. The -posix compilers: the plain names use the win32
# thread model, which lacks std::thread and friends.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORVEX_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVEX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime is linked in, so that orvex.exe needs only kelbow32.dll and system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A DLL without export declarations exports every global symbol it holds, the runtime's
# too: a program linked against it would then take _Unwind_Resume from both. The runtime
# stays inside.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libpthread.a:libwinpthread.a")

# Test binaries run under Wine unless the configure line names another launcher.
find_program(ORVEX_WINE wine)
if(ORVEX_WINE)
  set(ORVEX_TEST_LAUNCHER ${ORVEX_WINE} CACHE STRING "Runs the test binaries")
endif()
