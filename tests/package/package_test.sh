#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR VERSION: cpack -G DEB, apt-get install,
# use the installed program and its tools, validate, apt-get remove.
set -euo pipefail
build=$1 source=$2 version=$3

if [[ $(id -u) -ne 0 ]] || ! command -v apt-get >/dev/null; then
  echo "skipped: installing a package needs root and apt-get"
  exit 77
fi
# One install at a time on this machine, whichever build folder asks.
exec 9>/tmp/vorlix-package-test.lock
flock -w 600 9
if [[ $(dpkg-query -W -f='${Status}' vorlix 2>/dev/null) == "install ok installed" ]]; then
  echo "a vorlix package is installed already: remove it (apt-get remove vorlix) before this test" >&2
  exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt's download user reads the .deb from here
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
cleanup() {
  dpkg-query -W vorlix >/dev/null 2>&1 && apt_get purge vorlix >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
deb=("$work"/vorlix_"$version"_*.deb)
[[ -f ${deb[0]} ]] || fail "no vorlix_${version}_*.deb"
# (Whole values compared: grep -q on a pipe could end dpkg-deb by SIGPIPE.)
[[ $(dpkg-deb -f "${deb[0]}" Section) == utils ]] || fail "section"
[[ $(dpkg-deb -f "${deb[0]}" Version) == "$version" ]] || fail "version"
[[ $(dpkg-deb -f "${deb[0]}" Description) == *"leave in their caches"* ]] || fail "description"
# Dependencies come from the binaries: the window's Qt, the player's libmpv,
# the tools' FFmpeg.
depends=$(dpkg-deb -f "${deb[0]}" Depends)
for lib in libqt6widgets6 libmpv2 libavcodec libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

(cd "$work" && apt_get install "./$(basename "${deb[0]}")") >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }

[[ $(/usr/bin/vorlix --version) == "vorlix $version" ]] || fail "vorlix --version"
for tool in sondrix codrix plavrix vorlix-window; do
  [[ -x /usr/libexec/vorlix/$tool ]] || fail "no /usr/libexec/vorlix/$tool"
done
# The command line links no Qt; the window it starts does.
[[ $(LD_TRACE_LOADED_OBJECTS=1 /usr/bin/vorlix) != *libQt6* ]] || fail "/usr/bin/vorlix links Qt"
[[ $(LD_TRACE_LOADED_OBJECTS=1 /usr/libexec/vorlix/vorlix-window) == *libQt6Widgets* ]] || fail "no Qt in the window"

# A scan through the installed tools: the video's thumbnail can only have come
# from the installed codrix (nothing lies beside /usr/bin/vorlix).
mkdir -p "$work/home" "$work/media"
cp "$source/tests/fixtures/media/clip.mp4" "$source/tests/fixtures/media/tone.ogg" "$work/media/"
scan=$(env -i HOME="$work/home" PATH=/usr/bin:/bin vorlix scan --details --json --folder "$work/media")
grep -q '"path":"'"$work"'/media/clip.mp4".*"duration_ms":2000,.*"thumbnail":{"width":' <<<"$scan" ||
  fail "no thumbnail from the installed tools: $scan"
grep -q '"path":"'"$work"'/media/tone.ogg".*"duration_ms":' <<<"$scan" || fail "no probe of the sound: $scan"

desktop-file-validate /usr/share/applications/vorlix.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/com.ketrova.vorlix.metainfo.xml || fail "appstreamcli validate"
# A system that leaves manual pages out (dpkg path-exclude) still gets the
# page rendered, from the package itself.
page=/usr/share/man/man1/vorlix.1
if [[ ! -f $page ]]; then
  dpkg-deb -x "${deb[0]}" "$work/root"
  page=$work/root$page
fi
man_text=$(MANWIDTH=80 man -l "$page" 2>&1)
for heading in SUB-COMMANDS "EXIT STATUS" "GLOBAL OPTIONS"; do
  [[ $man_text == *"$heading"* ]] || fail "man -l shows no $heading"
done
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/vorlix.* >/dev/null || fail "no $size icon"
done
# The installed completion as bash-completion loads it: a sub-command, an
# option, and an application name with a space that stays one word.
completions=$(env -i HOME="$work/home" TMPDIR="$work/home" PATH=/usr/bin:/bin bash -c '
  source /usr/share/bash-completion/bash_completion
  source /usr/share/bash-completion/completions/vorlix
  for line in "vorlix sc" "vorlix scan --de" "vorlix scan Temp"; do
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vorlix
    printf "%s|" "${COMPREPLY[@]}"
  done' 2>&1)
[[ $completions == "scan|--details|Temporary Folder|" ]] || fail "bash completion gave: $completions"

apt_get purge vorlix >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
[[ ! -e /usr/bin/vorlix && ! -e /usr/libexec/vorlix ]] || fail "files left after removal"
echo "package $(basename "${deb[0]}") installed, used and removed"
