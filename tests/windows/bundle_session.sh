#!/usr/bin/env bash
# Runs inside the virtual display of scripts/test-release, which sets the
# environment: the unpacked Windows bundle in BUNDLE, the Linux build's
# compiled files of the sample in REFERENCE, what the Linux bundle's check of
# the sample printed in LINUX_CHECK, the Windows packages that the other
# bundles' tools made in WINDOWS_PACKAGES (one a line: the bundle, a tab, the
# package), a scratch folder in SCRATCH and a wine prefix to make in
# WINEPREFIX.
#
# From the bundle's folder only, scenario.exe checks the sample and packs it
# for Windows and for Linux (into SCRATCH/from-zip); then every Windows package
# runs alone in a fresh folder and must write the Linux build's compiled files.
set -euo pipefail
trap 'wineserver -k 2>/dev/null || true' EXIT

package=${ROUTE}_$TRAIN
compiled=("${ROUTE}_linea.dat" "$package.sim" "$package.dat")
# Wine starts slowly; a run that takes longer than this has hung.
limit=300

fail() {
  echo "bundle_session: $*" >&2
  exit 1
}

echo "-- a fresh wine prefix in $WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p

out=$SCRATCH/from-zip
mkdir -p "$out"
windows_out=$(winepath -w "$out")
sample=samples/$ROUTE
files=()
for file in "$BUNDLE/$sample"/*.txt; do
  files+=("$sample/$(basename "$file")")
done

cd "$BUNDLE"
timeout $limit wine scenario.exe check "$sample" </dev/null >"$out/check.log" 2>&1 ||
  { cat "$out/check.log"; fail "scenario.exe check failed on the sample"; }
diff <(tr -d '\r' <"$out/check.log") "$LINUX_CHECK" ||
  fail "scenario.exe check says otherwise than the Linux tool (< Windows, > Linux)"
for target in windows linux; do
  name=$package
  [ "$target" = windows ] && name=$package.exe
  timeout $limit wine scenario.exe pack -o "$windows_out\\$name" --route "$ROUTE" --train "$TRAIN" \
    --target $target "${files[@]}" </dev/null >"$out/pack-$target.log" 2>&1 ||
    { cat "$out/pack-$target.log"; fail "scenario.exe pack --target $target failed on the sample"; }
done
echo "zip: checked and packed the sample for Windows and Linux"

# Runs the Windows package PACKAGE alone in the fresh folder FOLDER and
# compares what it wrote with the Linux build's compiled files.
runs_like_the_build() {
  local package_file=$1 folder=$2 what=$3
  mkdir -p "$folder"
  cp "$package_file" "$folder/"
  (cd "$folder" && timeout $limit wine "$(basename "$package_file")") </dev/null >"$folder.log" 2>&1 ||
    { cat "$folder.log"; fail "$what: the package failed"; }
  for file in "${compiled[@]}"; do
    cmp "$REFERENCE/$file" "$folder/$file" || fail "$what: $file differs from the Linux build's"
  done
  echo "$what: the package wrote the Linux build's three compiled files"
}

runs_like_the_build "$out/$package.exe" "$SCRATCH/run-zip" "zip, Windows package"
n=0
while IFS=$'\t' read -r what made; do
  n=$((n + 1))
  runs_like_the_build "$made" "$SCRATCH/run-windows-$n" "$what, Windows package"
done <<<"$WINDOWS_PACKAGES"
