#!/usr/bin/env bash
# check-install-layout.sh CMAKE BUILD_DIR SOURCE_DIR T3ORB_SCREENS
#
# Installs the build into a temporary prefix and checks what a desktop and a software centre
# read there: every file in its place and nothing else, the desktop entry and the AppStream data
# accepted by their validators and agreeing with the program, and a program that runs from the
# prefix alone (with the source and build trees out of sight when the machine allows it).
set -uo pipefail

cmake=$1 build=$2 source=$3 screens=$4
id=com.ferronix.t3orb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install did not finish" >&2
    exit 1
fi

# --- the layout: exactly these files ------------------------------------------------------------
sizes=(16 24 32 48 64 128 256 512)
expected=(
    bin/t3orb
    lib/udev/rules.d/70-t3orb.rules
    share/applications/$id.desktop
    share/icons/hicolor/scalable/apps/$id.svg
    share/metainfo/$id.metainfo.xml
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
[ -e "$prefix/bin/t3orb-cli" ] && expected+=(bin/t3orb-cli)
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) \
    >"$work/layout.diff" || fail "installed files differ from the layout (< missing, > unexpected):
$(grep '^[<>]' "$work/layout.diff")"
[ -x "$prefix/bin/t3orb" ] || fail "bin/t3orb is not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
for size in "${sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || continue
    actual=$(png_size "$png")
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done

# --- the validators -----------------------------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if ! command -v desktop-file-validate >/dev/null; then
    fail "desktop-file-validate is missing: scripts/install-deps installs it (desktop-file-utils)"
elif ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
fi
if ! command -v appstreamcli >/dev/null; then
    fail "appstreamcli is missing: scripts/install-deps installs it (appstream)"
elif ! out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
    fail "appstreamcli validate: $out"
fi

# --- the entries agree with the program and with each other -------------------------------------
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = t3orb ] || fail "the desktop entry starts '$(entry Exec)', not t3orb"
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry's icon is '$(entry Icon)', not $id"
[ "$(entry Categories)" = "Settings;HardwareSettings;" ] ||
    fail "the desktop entry's categories are '$(entry Categories)'"
[ -n "$(entry 'Comment\[zh_CN\]')" ] || fail "the desktop entry has no Chinese comment"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $id.desktop"

version_line=$(cd "$work" && "$prefix/bin/t3orb" --version 2>&1) ||
    fail "the installed t3orb --version failed: $version_line"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)
[ -n "$release" ] && [ "$version_line" = "FERRONIX T3ORB $release" ] ||
    fail "the AppStream release '$release' is not the program's version ('$version_line')"

# Each mouse the software centre offers the program for must be one the udev rule opens.
rules=$prefix/lib/udev/rules.d/70-t3orb.rules
mapfile -t vendors < <(sed -n 's/.*<modalias>usb:v\([0-9A-F]\{4\}\)p[0-9A-F]\{4\}d\*<\/modalias>.*/\1/p' "$metainfo")
[ "${#vendors[@]}" -ge 2 ] || fail "the AppStream data names ${#vendors[@]} USB modaliases, not the cable's and the receiver's"
for vendor in "${vendors[@]}"; do
    grep -q "ATTRS{idVendor}==\"${vendor,,}\".*uaccess" "$rules" ||
        fail "the udev rule does not open the mouse of vendor id $vendor"
done

# Each screenshot must be a picture t3orb_screens writes.
mapfile -t shots < <(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ "${#shots[@]}" -gt 0 ] || fail "the AppStream data has no screenshot"
if "$screens" "$work/shots" --scale 1 --lang en_US >"$work/shots.log" 2>&1; then
    for shot in "${shots[@]}"; do
        [ -f "$work/shots/$shot" ] || fail "screenshot $shot is not among the pictures of t3orb_screens: $(ls "$work/shots" | tr '\n' ' ')"
    done
else
    fail "t3orb_screens failed: $(cat "$work/shots.log")"
fi

# --- the installed program on its own -------------------------------------------------------------
# Started with the virtual mouse on the offscreen platform, it must still be running after a
# few seconds: it read its translations, layouts and pictures from itself. As root, the build
# and source trees are covered by an empty folder first (the build, which may lie inside the
# source tree, before it), so nothing can be read from them.
mkdir -p "$work/empty" "$work/data"
run_alone=(env XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
    timeout 4 "$prefix/bin/t3orb" --simulate)
hidden=no
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    hidden=yes
    (cd "$work" && unshare --mount sh -c 'mount --bind "$0" "$1" && mount --bind "$0" "$2" && shift 2 && exec "$@"' \
        "$work/empty" "$build" "$source" "${run_alone[@]}") >"$work/alone.log" 2>&1
else
    (cd "$work" && "${run_alone[@]}") >"$work/alone.log" 2>&1
fi
status=$?
[ "$status" -eq 124 ] ||
    fail "the installed t3orb --simulate ended with $status within 4 s (source tree hidden: $hidden): $(cat "$work/alone.log")"
if grep -qF -e "$source" -e "$build" "$work/alone.log"; then
    fail "the installed program names the source or build tree: $(grep -F -e "$source" -e "$build" "$work/alone.log")"
fi
[ "$hidden" = yes ] || echo "note: the source tree stayed visible to the installed program (needs root and unshare)"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed layout, desktop entry, AppStream data and a program on its own: all good"
