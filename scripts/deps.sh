# Shared by ./play and ./test: make sure the Debian packages the build needs are present, and build.
# Sourced, not run: defines ensure_packages and configure_and_build.

GROMBOLT_PACKAGES=(
  cmake g++ make
  nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libenet-dev libhiredis-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libasound2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  xvfb xauth
)

ensure_packages() {
  local missing=() pkg
  for pkg in "${GROMBOLT_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Grombolt needs these packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]} ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q "${missing[@]}"
}

# configure_and_build DIR [TARGET] [CMAKE_OPTION...]: TARGET "all" builds everything. It prints one
# progress line when there is work to do and the build's messages only when it fails; the whole
# output of the last build stays in DIR/build.log. Callers set pipefail, as ./play and ./test do.
configure_and_build() {
  local dir=$1 target=${2:-all}
  shift $(( $# < 2 ? $# : 2 ))
  local log=$dir/build.log note="Rebuilding Grombolt..."
  mkdir -p "$dir"
  : >"$log"
  if [ $# -eq 0 ] && { [ -f "$dir/Makefile" ] || [ -f "$dir/build.ninja" ]; }; then
    : # a generated build configures itself again when a CMakeLists.txt changes
  else
    if [ ! -f "$dir/CMakeCache.txt" ]; then
      echo "Building Grombolt (first build, a minute or two)..." >&2
      note=
    fi
    if ! cmake -S "$GROMBOLT_ROOT" -B "$dir" "$@" >"$log" 2>&1; then
      report_build_failure "$log" "Configuring"
      return 1
    fi
  fi
  if ! cmake --build "$dir" --target "$target" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" 2>&1 |
      announce_work "$note" >>"$log"; then
    report_build_failure "$log" "Building"
    return 1
  fi
}

# A build tool's line that says it is making something, as opposed to checking that it is made.
is_build_step() {
  [[ $1 =~ ^\[\ *[0-9]+(%|/[0-9]+)\]\  ]] && [[ $1 != *"Built target"* ]]
}

# Passes the build's output through; says NOTE on stderr once, when the first real step begins.
announce_work() {
  local note=$1 line
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if [ -n "$note" ] && is_build_step "$line"; then
      echo "$note" >&2
      note=
    fi
  done
}

# The compiler's and the build tool's messages, without the progress lines around them.
report_build_failure() {
  local log=$1 stage=$2 line
  while IFS= read -r line; do
    is_build_step "$line" || [[ $line == *"Built target"* ]] || printf '%s\n' "$line"
  done <"$log" >&2
  echo "$stage Grombolt failed; the whole output is in $log" >&2
}
