#!/bin/sh
# Runs the page's test in headless Chromium, or says plainly why it cannot
# (exit 77, which ctest shows as skipped).
#   run_page_test.sh WEB_DIR KALMOTH RONDELY SCRATCH
here=$(dirname "$0")
if [ ! -f "$1/index.html" ] || [ ! -f "$1/kalmoth.wasm" ]; then
  echo "SKIPPED: the web programs were not built (scripts/install-deps.sh installs emscripten)"; exit 77
fi
if ! command -v chromium >/dev/null 2>&1 && ! command -v chromium-browser >/dev/null 2>&1; then
  echo "SKIPPED: chromium is not installed (scripts/install-deps.sh installs it)"; exit 77
fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "SKIPPED: puppeteer-core is not installed in $here (scripts/install-deps.sh runs npm ci there)"; exit 77
fi
rm -rf "$4" && mkdir -p "$4" || exit 1
exec node "$here/page_test.mjs" "$@"
