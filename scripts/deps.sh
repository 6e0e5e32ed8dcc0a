# Shared by ./play and ./test: make sure the Debian packages the build needs are present.
# Sourced, not run: defines ensure_packages.

GROMBOLT_PACKAGES=(
  cmake g++ make
  nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libenet-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libstb-dev fonts-dejavu-core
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

# configure_and_build DIR [TARGET] [CMAKE_OPTION...]: TARGET "all" builds everything.
configure_and_build() {
  local dir=$1 target=${2:-all}
  shift $(( $# < 2 ? $# : 2 ))
  cmake -S "$GROMBOLT_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" --target "$target" -j "$(nproc)"
}
