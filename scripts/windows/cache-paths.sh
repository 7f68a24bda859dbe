# shellcheck shell=bash
# Where the Windows cross build keeps what it builds once per machine.
PH_WINDOWS_CACHE=${PH_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/phregistry-windows}
ph_windows_prefix() { echo "$PH_WINDOWS_CACHE/qt-6.4.2-$1"; }
