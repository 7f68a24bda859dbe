#!/usr/bin/env bash
# Builds Qt for Windows (and the SQLite it uses) once per machine, from
# Debian's own source of the Qt the Linux build uses, into a cache outside the
# project's build folders. Does nothing when the cache is complete.
#   build-qt.sh i686|x86_64
# It runs at the lowest CPU and I/O priority: it takes long and should not
# slow whatever else the machine does.
set -euo pipefail

arch=${1:-i686}
case "$arch" in
  i686|x86_64) ;;
  *) echo "usage: $0 i686|x86_64" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
source "$here/cache-paths.sh"
prefix=$(ph_windows_prefix "$arch")
triplet=$arch-w64-mingw32
stamp=$prefix/.complete

if [ -f "$stamp" ]; then
  exit 0
fi

"$here/install-deps.sh" "$arch"
start=$(date +%s)
src=$PH_WINDOWS_CACHE/src
mkdir -p "$src" "$prefix"
low_priority=(nice -n 19)
if command -v ionice >/dev/null; then low_priority+=(ionice -c3); fi
jobs=$(nproc)

fetch_source() { # package, directory glob
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [ -z "$found" ]; then
    (cd "$src" && apt-get source -qq "$1" >/dev/null)
    found=$(find "$src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  echo "$found"
}

# SQLite: Debian's source is the canonical tree; its amalgamation is generated
# natively (with tclsh) once, then compiled into a DLL for each target.
sqlite_src=$(fetch_source sqlite3 'sqlite3-*')
if [ ! -f "$prefix/lib/libsqlite3.dll.a" ]; then
  echo "Building SQLite for $triplet"
  if [ ! -f "$src/sqlite-amalgamation/sqlite3.c" ]; then
    rm -rf "$src/sqlite-native"
    mkdir -p "$src/sqlite-native" "$src/sqlite-amalgamation"
    (cd "$src/sqlite-native" && "$sqlite_src/configure" -q >/dev/null && "${low_priority[@]}" make -s sqlite3.c >/dev/null)
    cp "$src/sqlite-native/sqlite3.c" "$src/sqlite-native/sqlite3.h" "$src/sqlite-native/sqlite3ext.h" "$src/sqlite-amalgamation/"
  fi
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  "${low_priority[@]}" "$triplet-gcc-posix" -O2 -shared \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_THREADSAFE=1 \
    "$src/sqlite-amalgamation/sqlite3.c" -o "$prefix/bin/sqlite3.dll" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp "$src/sqlite-amalgamation/sqlite3.h" "$src/sqlite-amalgamation/sqlite3ext.h" "$prefix/include/"
fi
echo "SQLite for $triplet ready after $(( $(date +%s) - start )) s"

# Qt: the tools that run during the build (moc, rcc, uic) come from the
# installed native Qt of the same version.
qt_src=$(fetch_source qt6-base 'qt6-base-*')
build=$PH_WINDOWS_CACHE/build-qt-$arch
# The build reads its toolchain again whenever it reconfigures: a copy in the
# cache keeps it from depending on the checkout that started it.
toolchain_dir=$PH_WINDOWS_CACHE/toolchain
mkdir -p "$toolchain_dir"
cp "$here/../../cmake/windows-common.cmake" "$here/../../cmake/windows-$arch.cmake" "$toolchain_dir/"
toolchain=$toolchain_dir/windows-$arch.cmake
if [ ! -f "$build/build.ninja" ]; then
  # Debian's source drops wintab.h, hence no tablet events; the windows
  # platform plug-in of 6.4.2 needs OpenGL on to compile.
  "${low_priority[@]}" cmake -S "$qt_src" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPH_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
    -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
    -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_dbus=OFF \
    >"$build.configure.log" 2>&1 || { tail -40 "$build.configure.log" >&2; exit 1; }
fi
echo "Building Qt for $triplet (log: $build.log)"
"${low_priority[@]}" cmake --build "$build" -j "$jobs" >"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
cmake --install "$build" >"$build.install.log" 2>&1
rm -rf "$build"
touch "$stamp"
echo "Qt for Windows ($triplet) built in $(( $(date +%s) - start )) s into $prefix"
