#!/bin/sh
# Installs the Debian packages the project needs. Quiet and quick when all are there.
set -e
# clang and libclang-rt-14-dev (its libFuzzer) build `make fuzz`; bubblewrap is
# the key storms' sandbox; libxtst-dev and openbox serve the window tests
# (typing with XTest, a window manager to close and grab under); libcairo2-dev
# is lptview's PDF writer, poppler-utils reads its PDFs back in the tests;
# lintian, desktop-file-utils, appstream, man-db and dpkg-dev check the Debian
# package that `make deb` builds (dpkg-shlibdeps computes its dependencies);
# emscripten with node-acorn builds `make web`, and chromium with nodejs and
# puppeteer-core (from npm, below) drive the page in its test; xclip is the
# other desktop program in the clipboard's window tests; mold links the test
# programs faster and ninja-build schedules make test's build.
PACKAGES="build-essential cmake pkg-config clang-format googletest libgtest-dev libgmock-dev \
libbenchmark-dev libsdl2-dev libpng-dev zlib1g-dev console-setup-linux gzip xvfb xdotool xauth \
clang libclang-rt-14-dev bubblewrap libx11-dev libxtst-dev openbox libcairo2-dev poppler-utils \
lintian desktop-file-utils appstream man-db dpkg-dev emscripten node-acorn nodejs chromium xclip mold ninja-build"
# `install-deps.sh bench` (what `make bench` runs) adds what the benchmarks time
# the programs against: OpenCV's flood fill, vim's load and save, and xterm
# (with cat, and vim in it) beside the window's start and scrolling, with the
# DejaVu font for an xterm of the window's size. Nothing else needs them.
BENCH_PACKAGES="libopencv-dev vim xterm fonts-dejavu-core"
if [ "${1:-}" = "bench" ]; then
  PACKAGES="$PACKAGES $BENCH_PACKAGES"
fi

# The page's test drives Chromium with puppeteer-core, installed beside it
# from npm at the version its lock file names (it downloads no browser); the
# lock file's hashes make npm's own cache as good as the registry, and quicker.
# The test build runs `install-deps.sh page-modules` as one of its steps, once
# the packages are in (npm among them), so that npm works beside the compiles.
if [ "${1:-}" = "page-modules" ]; then
  here=$(cd "$(dirname "$0")/.." && pwd)
  [ -d "$here/web/tests/node_modules/puppeteer-core" ] && exit 0
  npm ci --prefix "$here/web/tests" --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null
  exit 0
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# npm comes with some builds of nodejs and as a package of its own with Debian's.
command -v npm >/dev/null 2>&1 || missing="$missing npm"

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "missing Debian packages:$missing; install them as root with: apt-get install$missing" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
