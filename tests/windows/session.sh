#!/usr/bin/env bash
# Runs inside the virtual display of scripts/test-windows, which sets the
# environment: a fresh Windows session under wine, then the checks.
set -euo pipefail
trap 'wineserver -k 2>/dev/null || true' EXIT

echo "-- a fresh wine prefix in $WINEPREFIX"
wineboot -i
wineserver -w
# One virtual desktop, drawn by wine itself with its frames and captions, at
# 120 dots per inch, where the window's sizes in twips come out as whole
# pixels.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null
wineserver -w
# Wine's own TrueType faces, for the captions' buttons and the dialog texts.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

# The session stays up while the checks run: otherwise wine's desktop would
# start inside the first check and hold on to that check's output pipes.
wineserver -p
wine "$PACCHETTO_PROBE" stay </dev/null >/dev/null 2>&1 &

echo "-- the error stop as a person sees it"
"$LINUX_BUILD/tests/core_tests" --gtest_filter='WindowsWine.ErrorStop*' --gtest_brief=1

# Runs a gtest binary in parallel shards, one per core; each shard's report
# goes to a file, shown when the shard fails. The first argument names the
# suite in the failure message, the rest are the binary and its arguments.
run_shards() {
  local what=$1
  shift
  local shards reports failed i
  shards=$(nproc)
  reports=$(mktemp -d)
  local pids=()
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$@" --gtest_brief=1 \
      >"$reports/$i.txt" 2>&1 &
    pids+=($!)
  done
  failed=0
  for ((i = 0; i < shards; i++)); do
    if ! wait "${pids[$i]}"; then
      failed=$((failed + 1))
      cat "$reports/$i.txt"
    fi
  done
  rm -rf "$reports"
  if [ "$failed" -ne 0 ]; then
    echo "$failed of $shards shards of $what failed under the comparison"
    exit 1
  fi
}

echo "-- every end-to-end run of the suite repeated as a Windows package"
run_shards "the suite" "$LINUX_BUILD/tests/core_tests" --gtest_filter='-WindowsWine.ErrorStop*'
echo "the whole suite passed with every end-to-end run repeated under wine"

echo "-- the tools' suite, every run of the tool repeated by scenario.exe"
# The signal tests run the Linux tool alone, and their race with a compile that
# ends on its own does not bear the load of the shards: the Linux suite has
# run them.
run_shards "the tools' suite" "$LINUX_BUILD/tools/tests/tool_tests" \
  --gtest_filter='-Compile.EndedBySignalLeavesNoWorkFolder:Compile.OutputTemporariesGoOnEndingSignalsAndAfterKills'
echo "the tools' suite passed with every run of the tool repeated by scenario.exe"

echo "-- scenario view's page, written by scenario.exe"
# The same page as the Linux tool writes, but for the folder separator in the
# descriptions' names that it shows.
page=$(mktemp -d)
cp -r samples/Arvena_Colmaggio "$page/"
(cd "$page" && "$LINUX_BUILD/tools/scenario" view --html linux.html Arvena_Colmaggio >/dev/null)
(cd "$page" && $WINE "$SCENARIO_EXE" view --html windows.html Arvena_Colmaggio >/dev/null)
sed 's|Arvena_Colmaggio\\\\|Arvena_Colmaggio/|g' "$page/windows.html" >"$page/windows-seen.html"
if ! cmp -s "$page/linux.html" "$page/windows-seen.html"; then
  echo "scenario.exe view --html wrote another page than the Linux tool"
  cmp "$page/linux.html" "$page/windows-seen.html" || true
  exit 1
fi
rm -rf "$page"
echo "scenario.exe writes the same page of the sample as the Linux tool"
