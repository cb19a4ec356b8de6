# Everything here comes from the packages in scripts/packages.txt.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui HttpServer Multimedia Network Qml Quick QuickControls2 Sql Svg Test)
# Qt Test defines each target's folders as macros, which would keep targets from sharing a precompiled header.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
# Web pages inside the application; they must be set up before the application object.
find_package(Qt6 6.4 REQUIRED COMPONENTS WebEngineQuick)
find_package(ZXing REQUIRED)
find_package(Qt6Keychain REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswresample)
# Filters and the scaler bring some thirty libraries of their own (speech, linear algebra, Vulkan) that playing and
# decoding never call: a group of their own, opened when one of them is first used.
pkg_check_modules(FFmpegFilters REQUIRED IMPORTED_TARGET libavfilter libswscale)
pkg_check_modules(Highway REQUIRED IMPORTED_TARGET libhwy)
pkg_check_modules(Minizip REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(OpenH264 REQUIRED IMPORTED_TARGET openh264)
pkg_check_modules(SpeexDSP REQUIRED IMPORTED_TARGET speexdsp)
find_library(YUV_LIBRARY yuv REQUIRED)
pkg_check_modules(Pixman REQUIRED IMPORTED_TARGET pixman-1)
# The video engine's one OpenGL ES context, through EGL.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
# The engine's shader texts are read with Qt's own regular-expression engine, without the machine code Qt's wrapper
# compiles for every pattern.
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-16)
