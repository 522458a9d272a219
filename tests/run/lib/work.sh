# The set-up of a run script that plays the game headless (sourced, not run).
#   start_work "$@"
# takes the game's executable and the source folder from the script's first two arguments into $bin
# and $src, makes a fresh temporary folder $work that is removed when the script exits (an EXIT trap:
# a script that needs more done at exit sets its own trap and removes $work there), and points HOME,
# XDG_CONFIG_HOME and XDG_PICTURES_DIR into it, so that what the game writes outside its data folder
# (F12's screenshots, the pictures folder, the settings of a desktop) stays out of the user's folders.
start_work() {
  if [ $# -lt 2 ]; then
    echo "usage: $0 GAME_EXECUTABLE SOURCE_FOLDER" >&2
    exit 2
  fi
  bin="$1"
  src="$2"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_PICTURES_DIR="$work/pictures"
}
