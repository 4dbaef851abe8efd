#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing marquee need, where
# they are missing. Uses apt-get (as root, or through sudo).
set -eu
packages=(
  build-essential cmake pkg-config gzip
  libsdl2-dev              # the window front-end
  libx11-dev libxcb1-dev   # the window's watch on its X display
  libunistring-dev         # accents and character classes in the text conversion
  libasound2-dev           # to quiet the messages of the audio library SDL loads
  liblo-dev                # OSC messages for the remote control
  libzip-dev libxml2-dev libcmark-dev  # documents read as text: archives, XML and HTML, Markdown
  unifont console-setup-linux  # character shapes, made into tables at build time
  libfreetype-dev fonts-noto-mono fonts-dejavu-core  # crisp text: the display font's faces
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev nlohmann-json3-dev  # the web remote: HTTP and WebSocket (Beast), JSON
)
if [ "${1:-}" = "--tests" ]; then
  # The window's end-to-end test runs under a virtual X server.
  packages+=(xvfb xauth xdotool)
  # The manual page is checked with man.
  packages+=(man-db)
  # A terminal closed under a shell is played by a small Python script (a pty); a run as
  # an unprivileged user needs setpriv.
  packages+=(python3 util-linux)
  # The package and its desktop entry are checked as Debian checks them.
  packages+=(lintian desktop-file-utils)
  # The phone page is tested in headless Chromium through its driver.
  packages+=(chromium chromium-driver python3-selenium)
  # The remotes' end-to-end tests speak OSC and WebSocket from Python.
  packages+=(python3-liblo python3-websocket)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
