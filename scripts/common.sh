# What the scripts share. Each script sources it from the repository's root:
#   cd "$(dirname "$0")/.." && . scripts/common.sh

# The script's name, for its messages.
script_name=$(basename "$0")

# Ends the script with a message on standard error.
fail() {
  echo "$script_name: $*" >&2
  exit 1
}

# Configures a preset's build folder unless it has been configured before:
#   configure_if_missing PRESET [FOLDER]     (default FOLDER: build/PRESET)
configure_if_missing() {
  local preset=$1 folder=${2:-build/$1}
  if [[ ! -f $folder/build.ninja ]]; then
    cmake --preset "$preset" -B "$folder" >/dev/null
  fi
}

# Installs the npm modules of a folder exactly as its package-lock.json pins them.
npm_ci() {
  (cd "$1" && npm ci --no-audit --no-fund --loglevel=error)
}

# The fuzz targets, one a line in fuzz/targets, which fuzz/CMakeLists.txt
# reads too.
fuzz_targets() {
  grep -v '^#' fuzz/targets
}
