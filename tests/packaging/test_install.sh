#!/usr/bin/env bash
# The Debian package of the programs, made by CPack from this build: its
# dependencies come from dpkg-shlibdeps, the programs run from the installed
# paths of a throwaway root, and the systemd units verify.
#   test_install.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gzip: quicker to make than the default, and the contents are the same.
cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" -B "$work/pacotes" \
  >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pacotes/quintrel_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6core6 libcurl4 libssl3 libqrencode4 libmimalloc qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || { echo "falta a dependência $library"; exit 1; }
done
ls "$work"/pacotes/quintrel-standins_*.deb >/dev/null

dpkg -x "$deb" "$work/raiz"
version=$("$work/raiz/usr/bin/quintrel-boleto" --version)
[ "$version" = "quintrel-boleto $(dpkg-deb -f "$deb" Version)" ] || { echo "versão: $version"; exit 1; }
"$work/raiz/usr/bin/quintrel-monitor" --help | grep -q -- '--particao'
test -f "$work/raiz/usr/share/applications/quintrel.desktop"
test -f "$work/raiz/usr/share/icons/hicolor/scalable/apps/quintrel.svg"

# The units as installed, each pointing at the installed program; the
# template with an instance. verify prints nothing for a unit it accepts.
mkdir "$work/unidades"
sed "s|/usr/bin/quintrel-monitor|$work/raiz/usr/bin/quintrel-monitor|" \
  "$work/raiz/usr/lib/systemd/system/quintrel-monitor.service" >"$work/unidades/quintrel-monitor.service"
sed "s|/usr/bin/quintrel-monitor|$work/raiz/usr/bin/quintrel-monitor|" \
  "$work/raiz/usr/lib/systemd/system/quintrel-monitor@.service" >"$work/unidades/quintrel-monitor@0-2.service"
report=$(systemd-analyze verify "$work/unidades/quintrel-monitor.service" \
         "$work/unidades/quintrel-monitor@0-2.service" 2>&1) || { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "$report"; exit 1; }
echo "ok"
