#!/usr/bin/env bash
# `make windows`: cross-builds phregistry.dll, the demo host, the export tool,
# the demo-database tool and the tests run under Wine, gathers beside them the
# Qt libraries and plug-ins they load, then runs the proofs under Wine
# (prove.sh). Qt for Windows is built into a cache on the first run only.
#   build.sh LINUX_BUILD [WINDOWS_BUILD]
# PH_WINDOWS_ARCH picks x86_64 (default: a 64-bit kernel without 32-bit
# support cannot run 32-bit Wine) or i686.
set -euo pipefail

linux_build=$(realpath "${1:?usage: build.sh LINUX_BUILD [WINDOWS_BUILD]}")
arch=${PH_WINDOWS_ARCH:-x86_64}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${2:-$root/build-windows-$arch}")
source "$here/cache-paths.sh"
prefix=$(ph_windows_prefix "$arch")
triplet=$arch-w64-mingw32

timed() { # what, command...
  local what=$1 start
  shift
  start=$(date +%s)
  "$@"
  echo "windows: $what: $(( $(date +%s) - start )) s"
}

timed "packages" "$here/install-deps.sh" "$arch"
timed "Qt and SQLite for Windows (cached)" "$here/build-qt.sh" "$arch"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  timed "configure" cmake -S "$root" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-$arch.cmake" -DPH_WINDOWS_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin" "${launcher[@]}"
fi
timed "build" cmake --build "$build" -j "$(nproc)" --target \
  phregistry phregistry-host phregistry-export phregistry-demodb \
  test_reports boundary_widgets_host boundary_console_host

# What windeployqt would gather: the Qt libraries, the plug-ins for the
# platforms, the database and the style, SQLite, the compiler's run-time
# libraries, Qt's Portuguese texts, and Liberation Sans for the offscreen
# platform, whose font database reads only the fonts folder.
deploy() {
  local bin=$build/bin
  mkdir -p "$bin/platforms" "$bin/sqldrivers" "$bin/styles" "$bin/translations" "$bin/fonts"
  for m in Core Gui Widgets Sql PrintSupport Test; do cp -u "$prefix/bin/Qt6$m.dll" "$bin/"; done
  cp -u "$prefix/plugins/platforms/qwindows.dll" "$prefix/plugins/platforms/qoffscreen.dll" "$bin/platforms/"
  cp -u "$prefix/plugins/sqldrivers/qsqlite.dll" "$bin/sqldrivers/"
  cp -u "$prefix/plugins/styles/"*.dll "$bin/styles/"
  cp -u "$prefix/bin/sqlite3.dll" "$bin/"
  local runtime
  for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libwinpthread-1.dll; do
    local found
    found=$("$triplet-g++-posix" -print-file-name="$runtime")
    if [ -f "$found" ]; then cp -u "$found" "$bin/"; fi
  done
  if [ ! -f "$bin/libwinpthread-1.dll" ]; then cp -u "/usr/$triplet/lib/libwinpthread-1.dll" "$bin/"; fi
  cp -u /usr/share/qt6/translations/qtbase_pt_BR.qm /usr/share/qt6/translations/qt_pt_BR.qm "$bin/translations/" 2>/dev/null || true
  cp -u /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf "$bin/fonts/"
  printf '[Paths]\nPrefix = .\nPlugins = .\nLibraries = .\nTranslations = translations\n' > "$bin/qt.conf"
}
timed "deploy" deploy

timed "proofs under Wine" "$here/prove.sh" "$arch" "$build" "$linux_build"
