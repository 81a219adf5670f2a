#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop gets: both programs, the
# menu entry, the icons, the AppStream metadata and the man page, each valid; then plays the
# installed game headless from an unrelated folder, on a data folder of its own.
#   install-test.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: install-test.sh BUILD_DIR}"
work="$(mktemp -d "${TMPDIR:-/tmp}/brine-install-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing; scripts/install-deps installs it"; }
need desktop-file-validate
need appstreamcli
need help2man

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

for file in bin/brine bin/brine-backend share/applications/brine.desktop \
            share/icons/hicolor/scalable/apps/brine.svg share/icons/hicolor/256x256/apps/brine.png \
            share/metainfo/brine.metainfo.xml share/man/man6/brine.6.gz \
            share/man/man1/brine-backend.1.gz; do
  if [ ! -s "$prefix/$file" ]; then
    [[ "$file" == *.gz ]] && fail "no man page: help2man was missing when $build was configured (scripts/install-deps, then configure again)"
    fail "$file was not installed"
  fi
done
[ -x "$prefix/bin/brine" ] || fail "bin/brine is not executable"

desktop-file-validate "$prefix/share/applications/brine.desktop" || fail "the .desktop entry is not valid"
grep -qx 'Exec=brine' "$prefix/share/applications/brine.desktop" || fail "the menu entry does not start brine"
# The id is not a reverse domain name (we own none); every other finding fails the test.
findings="$(appstreamcli validate --no-net "$prefix/share/metainfo/brine.metainfo.xml" 2>&1 || true)"
if grep -E '^[EWI]:' <<<"$findings" | grep -v 'cid-desktopapp-is-not-rdns' | grep -q .; then
  echo "$findings" >&2
  fail "the AppStream metadata has findings"
fi
grep -q '<release version="[0-9]' "$prefix/share/metainfo/brine.metainfo.xml" || fail "no release version in the metadata"
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/brine.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "the PNG icon is not a PNG"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/brine.svg" || fail "the SVG icon is not an SVG"

# The man page is the help text: every option of --help is in it.
man_text="$(gzip -dc "$prefix/share/man/man6/brine.6.gz")"
grep -q '^\.TH BRINE "6"' <<<"$man_text" || fail "the man page has no BRINE(6) title"
for option in $("$prefix/bin/brine" --help | grep -oE '^  --[a-z-]+'); do
  grep -qF -- "${option//-/\\-}" <<<"$man_text" || fail "the man page lacks $option"
done

# No path into the build tree may be baked into the installed programs.
if readelf -d "$prefix/bin/brine" | grep -qiE 'rpath|runpath'; then fail "bin/brine carries an RPATH"; fi

# The installed game, started from an unrelated folder with a fresh home: it must find nothing
# of the build tree and leave the player's real folders alone.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" brine --version | grep -qE '^brine [0-9]+\.[0-9]+' || fail "brine --version"
summary="$(env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" \
  brine --headless --autoplay --mode battle 7 --seed 5 --seconds 20 --data-dir "$work/data")" \
  || fail "the installed game failed: $summary"
grep -q '^run: battle' <<<"$summary" || fail "no run summary: $summary"
grep -q '^end: ' <<<"$summary" || fail "the run did not end: $summary"
[ -s "$work/data/prefs.sqlite3" ] || fail "the run left no save in its data folder"
[ -z "$(ls -A "$work/home")" ] || fail "a headless run wrote into HOME: $(ls -A "$work/home")"
env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" brine-backend --help 2>&1 | grep -q -- '--root' || fail "brine-backend --help"
echo "install-test: installed into $prefix and played a headless battle"
