#!/usr/bin/env bash
# deb-round-trip.sh CPACK BUILD_DIR
#
# Makes the Debian package of the build, installs it with dpkg, runs the installed program and
# removes the package again, checking that nothing of it stays. Whatever fails, the machine is
# left as it was found: the package is removed on the way out. Needs root (exit 77: skipped).
set -uo pipefail

cpack=$1 build=$2
package=t3orb
# installed, config-files, half-installed, ... or not-installed (also when dpkg never heard of it)
state() {
    local s
    s=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
    echo "${s:-not-installed}"
}

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: not root (dpkg -i needs root)"
    exit 77
fi
if [ "$(state)" != not-installed ]; then
    echo "skipped: a $package package is already installed here, and this test would replace it"
    exit 77
fi
if [ -e /usr/bin/t3orb ]; then
    echo "skipped: /usr/bin/t3orb exists outside a package, and this test would overwrite it"
    exit 77
fi
for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing: scripts/install-deps installs it (dpkg-dev)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
cleanup() {
    if [ "$(state)" != not-installed ]; then
        dpkg --purge "$package" >/dev/null 2>&1 || echo "could not remove $package again" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack did not make the package" >&2
    exit 1
fi
debs=("$work"/*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: cpack wrote no .deb: $(cat "$work/cpack.log")" >&2; exit 1; }
echo "package: $(basename "$deb")"

# The dependencies come from the libraries the program links; a few must be there by name.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libhidapi-hidraw0 libsqlite3-0 libc6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -tvf - >"$work/control.list"
for script in postinst postrm; do
    grep -Eq "^-rwxr-xr-x .* \./$script$" "$work/control.list" ||
        fail "the package has no executable $script: $(cat "$work/control.list")"
done

if ! dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log" >&2
    echo "FAIL: dpkg -i did not install the package" >&2
    exit 1
fi
mapfile -t owned < <(dpkg-query -L "$package")
for path in /usr/bin/t3orb /usr/lib/udev/rules.d/70-t3orb.rules \
    /usr/share/applications/com.ferronix.t3orb.desktop \
    /usr/share/metainfo/com.ferronix.t3orb.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/com.ferronix.t3orb.png; do
    [ -f "$path" ] || fail "the package did not install $path"
done
version=$(cd / && /usr/bin/t3orb --version 2>&1) || fail "the installed t3orb --version failed: $version"
[ "$version" = "FERRONIX T3ORB $(dpkg-deb -f "$deb" Version)" ] ||
    fail "the installed program says '$version' for package version $(dpkg-deb -f "$deb" Version)"

if ! dpkg -r "$package" >"$work/dpkg.log" 2>&1; then
    fail "dpkg -r did not remove the package: $(cat "$work/dpkg.log")"
fi
case "$(state)" in
not-installed | config-files) ;;
*) fail "$package is '$(state)' after dpkg -r" ;;
esac
for path in "${owned[@]}"; do
    # Folders such as /usr/bin are shared with other packages; every file must be gone.
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        fail "$path is left after removing the package"
    fi
done
# A package with a postrm stays known to dpkg until it is purged, so that script can run then.
dpkg --purge "$package" >"$work/dpkg.log" 2>&1 || fail "dpkg --purge failed: $(cat "$work/dpkg.log")"
[ "$(state)" = not-installed ] || fail "$package is '$(state)' after dpkg --purge"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package installed, ran and was removed without a trace"
